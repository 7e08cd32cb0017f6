#include "chat/phrases.h"

#include "client/client.h"

std::string PhraseText(Client& c, bool voice, int index) {
    const plat::ListBox& list = voice ? c.huifu.List2 : c.huifu.List1;
    if (index < 0 || index >= list.ListCount()) return {};
    return list.List(index);
}
