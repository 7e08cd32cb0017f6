#pragma once
// The property bag a host hands a control when it stores or restores the control's settings:
// named values of a few types, kept in the order they were written.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/ui/picture.h"

namespace plat {

class PropertyBag {
  public:
    using Bytes = std::vector<uint8_t>;
    using Value = std::variant<Bytes, int16_t, int32_t, bool, Picture>;

    // The stored value, or `defaultValue` when the name is missing or holds another type.
    template <class T>
    T ReadProperty(const std::string& name, const T& defaultValue) const {
        const Value* v = Find(name);
        if (!v) return defaultValue;
        if (const T* t = std::get_if<T>(v)) return *t;
        return defaultValue;
    }

    // Stores a value under a name, replacing what the name held. A value equal to the default
    // is not stored, and the name is then dropped, so that reading gives the reader's default.
    template <class T>
    void WriteProperty(const std::string& name, const T& value,
                       const std::optional<T>& defaultValue = std::nullopt) {
        if (defaultValue && Same(value, *defaultValue)) {
            Remove(name);
            return;
        }
        Store(name, Value(value));
    }

    bool Contains(const std::string& name) const { return Find(name) != nullptr; }
    // The names held, in the order they were first written.
    std::vector<std::string> Names() const;
    void Clear() { entries_.clear(); }

  private:
    template <class T>
    static bool Same(const T& a, const T& b) {
        if constexpr (std::is_same_v<T, Picture>) {
            return a.Empty() == b.Empty() && (a.Empty() || a == b);
        } else {
            return a == b;
        }
    }
    const Value* Find(const std::string& name) const;
    void Store(const std::string& name, Value value);
    void Remove(const std::string& name);

    std::vector<std::pair<std::string, Value>> entries_;
};

}  // namespace plat
