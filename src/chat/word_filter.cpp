#include "chat/word_filter.h"

// The filter's word list comes with the chat subsystem; until then lines pass unchanged.
std::string FilterChat(Client&, const std::string& text) {
    return text;
}
