/*
 * Finds, replaces and drops named values by linear search through a vector; Store overwrites in
 * place, so a name occurs at most once and keeps its position until it is removed.
 */
#include "platform/ui/property_bag.h"

#include <algorithm>

namespace plat {

std::vector<std::string> PropertyBag::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, value] : entries_)
        names.push_back(name);
    return names;
}

// The pointer leads into entries_, so storing a new name or removing one can invalidate it.
const PropertyBag::Value* PropertyBag::Find(const std::string& name) const {
    for (const auto& [n, value] : entries_) {
        if (n == name) return &value;
    }
    return nullptr;
}

void PropertyBag::Store(const std::string& name, Value value) {
    for (auto& [n, v] : entries_) {
        if (n == name) {
            v = std::move(value);
            return;
        }
    }
    entries_.emplace_back(name, std::move(value));
}

void PropertyBag::Remove(const std::string& name) {
    std::erase_if(entries_, [&](const auto& e) { return e.first == name; });
}

}  // namespace plat
