/*
 * Carries the client's calls to a plug-in's table of C functions and brings the answers back as
 * C++ values. LibraryPlugin lends the client's current values to an entry through plain structs
 * and pointers, runs it by way of Call, checks the sizes that came back and only then writes to
 * the caller's arguments. A bad status or an impossible size ends in Give, after which Failed()
 * makes later calls return false, zero or unchanged arguments. Texts coming back pass through
 * Text, which bounds them by the place they are meant for.
 */
#include "props/plugin_adapter.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/core/text.h"

namespace {

// A text the plug-in handed back, copied up to maxChars characters: only the bytes that many
// characters can take are read, so that a text of any length costs no more than that.
std::string Text(const char* s, size_t maxChars) {
    // Null becomes an empty text. With maxChars 10, strnlen looks at no more than 40 bytes, enough
    // for ten characters of four bytes each; LeftChars then trims the result when shorter
    // characters let more than ten through.
    if (!s) return {};
    constexpr size_t kLongestCharBytes = 4;
    return plat::LeftChars(std::string_view(s, ::strnlen(s, maxChars * kLongestCharBytes)),
                           maxChars);
}

// The characters an outgoing item's text may have: a system line, a prop text, or a number.
size_t ItemTextChars(int32_t kind) {
    // The kind comes from the plug-in, so the default also takes values nobody planned for and
    // holds them to the bound of a number.
    switch (kind) {
        case 0:
            return TROVEL_SYSTEM_LINE_CHARS;
        case 1:
            return TROVEL_PROP_TEXT_CHARS;
        default:
            return TROVEL_NUMBER_CHARS;
    }
}

// A text as the plug-in takes it: the caller's string, alive for the call.
const char* In(const std::string& s) {
    return s.c_str();
}

// Lends the bytes without copying: the vector must stay alive and unresized during the call. An
// empty one gives size 0, possibly with a null pointer, which Fits accepts.
TrovelBytes In(const std::vector<uint8_t>& bytes) {
    return TrovelBytes{bytes.data(), static_cast<uint32_t>(bytes.size())};
}

// Arguments an entry may change are handed over as copies or struct fields, and the caller's own
// are updated after success, so a failed call leaves them as they were.
class LibraryPlugin final : public PropPluginApi {
  public:
    LibraryPlugin(plat::SharedLibrary library, const TrovelTable& table)
        : library_(std::move(library)), table_(table) {}

    // A plug-in given up is not entered again, its close neither.
    ~LibraryPlugin() override {
        // Runs in the destructor's body, before library_ is destroyed, so the handle is still held
        // while the plug-in's code executes. The status is not looked at, as no call follows.
        if (!Failed()) table_.close();
    }

    bool Initdll(int16_t layout, int16_t initParam, const std::string& programFolder,
                 const std::string& name) override {
        // Starts at 0, so an entry that succeeds without writing it counts as not started. That is
        // a plain false; only a bad status gives the plug-in up.
        int32_t started = 0;
        if (!Call("Initdll", [&] {
                return table_.Initdll(layout, initParam, In(programFolder), In(name), &started);
            }))
            return false;
        return started != 0;
    }

    bool GetBaoInfo(ChestLayout& chests) override {
        if (Failed()) return false;
        TrovelChestInfo info{};
        // The entry receives the client's present layout, so a field it leaves alone comes back
        // with the value it had.
        for (int i = 0; i < TROVEL_CHESTS; ++i)
            for (int k = 0; k < 2; ++k)
                info.positions[i][k] = chests.ChestPositions[i][k];
        for (int i = 0; i < TROVEL_SIDES; ++i)
            for (int k = 0; k < 2; ++k)
                info.seatTargets[i][k] = chests.ChestSeatTargets[i][k];
        for (int k = 0; k < 2; ++k) {
            info.centre[k] = chests.ChestCentre[k];
            info.labelAnchor[k] = chests.ChestLabelAnchor[k];
            info.resultTiming[k] = chests.ChestResultTiming[k];
            info.closedSize[k] = chests.ChestClosedSize[k];
            info.openedSize[k] = chests.ChestOpenedSize[k];
        }
        info.closedPicture = In(chests.ChestClosedPicture);
        info.openedPicture = In(chests.ChestOpenedPicture);
        int32_t offered = 0;
        if (!Call("GetBaoInfo", [&] { return table_.GetBaoInfo(&info, &offered); })) return false;
        // Both pictures are checked before the first write to chests, so a refused answer changes
        // nothing in the layout.
        if (!Fits(info.closedPicture) || !Fits(info.openedPicture)) {
            Give("GetBaoInfo handed back a picture without its bytes");
            return false;
        }
        for (int i = 0; i < TROVEL_CHESTS; ++i)
            for (int k = 0; k < 2; ++k)
                chests.ChestPositions[i][k] = info.positions[i][k];
        for (int i = 0; i < TROVEL_SIDES; ++i)
            for (int k = 0; k < 2; ++k)
                chests.ChestSeatTargets[i][k] = info.seatTargets[i][k];
        for (int k = 0; k < 2; ++k) {
            chests.ChestCentre[k] = info.centre[k];
            chests.ChestLabelAnchor[k] = info.labelAnchor[k];
            chests.ChestResultTiming[k] = info.resultTiming[k];
            chests.ChestClosedSize[k] = info.closedSize[k];
            chests.ChestOpenedSize[k] = info.openedSize[k];
        }
        TakeChestPicture(info.closedPicture, chests.ChestClosedPicture, "closed");
        TakeChestPicture(info.openedPicture, chests.ChestOpenedPicture, "opened");
        // The layout has been taken over even when offered is 0; the flag only passes on what the
        // plug-in answered.
        return offered != 0;
    }

    int32_t CheckSendBuff() override {
        int32_t count = 0;
        // A failed call answers 0, whatever the entry may have written to count.
        if (!Call("CheckSendBuff", [&] { return table_.CheckSendBuff(&count); })) return 0;
        return count;
    }

    void GetSendBuff(std::string& picture, std::string& text, std::vector<uint8_t>& packet,
                     int32_t& kind, std::vector<int32_t>& geometry,
                     std::vector<int32_t>& style) override {
        if (Failed()) return;
        TrovelSendItem item{};
        item.kind = kind;
        item.text = In(text);
        // No kind of item shows a picture: the client holds none, and the one the plug-in hands
        // back is left unread, whatever its size.
        item.picture = TrovelBytes{reinterpret_cast<const uint8_t*>(picture.data()),
                                   static_cast<uint32_t>(picture.size())};
        // Put cuts the client's values to each field's capacity, so the counts going in are within
        // bounds and the check after the call concerns only what the plug-in changed.
        item.packetCount = Put(item.packet, TROVEL_PACKET_BYTES, packet);
        item.geometryCount = Put(item.geometry, TROVEL_GEOMETRY_CAPACITY, geometry);
        item.styleCount = Put(item.style, TROVEL_STYLE_CAPACITY, style);
        if (!Call("GetSendBuff", [&] { return table_.GetSendBuff(&item); })) return;
        // These counts steer the copies out of fixed arrays below. One above its capacity would
        // read past the field, so it is refused before any argument is written.
        if (item.packetCount > TROVEL_PACKET_BYTES ||
            item.geometryCount > TROVEL_GEOMETRY_CAPACITY ||
            item.styleCount > TROVEL_STYLE_CAPACITY) {
            Give("GetSendBuff handed back an item larger than its fields (packet " +
                 std::to_string(item.packetCount) + ", geometry " +
                 std::to_string(item.geometryCount) + ", style " + std::to_string(item.styleCount) +
                 ")");
            return;
        }
        kind = item.kind;
        // Bounded by the kind handed back, not the one passed in, since the plug-in may change
        // both together.
        text = Text(item.text, ItemTextChars(item.kind));
        packet.assign(item.packet, item.packet + item.packetCount);
        geometry.assign(item.geometry, item.geometry + item.geometryCount);
        style.assign(item.style, item.style + item.styleCount);
    }

    void Rec_MSG(Packet& packet) override {
        if (Failed()) return;
        uint8_t bytes[TROVEL_PACKET_BYTES];
        // The two copies need a Packet of exactly TROVEL_PACKET_BYTES: a longer one would not fit
        // bytes here, a shorter one could not take them all back.
        std::copy(packet.begin(), packet.end(), bytes);
        if (!Call("Rec_MSG", [&] { return table_.Rec_MSG(bytes); })) return;
        std::copy(bytes, bytes + TROVEL_PACKET_BYTES, packet.begin());
    }

    void InitShowEnd() override {
        Call("InitShowEnd", [&] { return table_.InitShowEnd(); });
    }

    int32_t GetScoreInfo(std::vector<std::string>& resultTexts, std::vector<double>& gold,
                         PrizeTexts& prizeTexts) override {
        if (Failed()) return 0;
        // The client's current values, each side's missing entries empty.
        std::vector<std::string> texts = resultTexts;
        // Only ever lengthens, so that texts[side] exists for each side: with two sides and one
        // entry, an empty second is added. Being a copy, it also keeps the pointers in info good
        // while resultTexts is reassigned after the call.
        texts.resize(std::max<size_t>(texts.size(), TROVEL_SIDES));
        // Copied for the same reason: prizeTexts is overwritten entry by entry while info may
        // still point at the old texts.
        const PrizeTexts prizes = prizeTexts;
        TrovelScoreInfo info{};
        for (size_t side = 0; side < TROVEL_SIDES; ++side) {
            info.resultTexts[side] = In(texts[side]);
            info.gold[side] = side < gold.size() ? gold[side] : 0.0;
            info.chestLabels[side] = In(prizes[0][side]);
            info.prizeLines[side] = In(prizes[1][side]);
        }
        int32_t ready = 0;
        if (!Call("GetScoreInfo", [&] { return table_.GetScoreInfo(&info, &ready); })) return 0;
        // Both vectors end up with exactly TROVEL_SIDES entries, however many the caller passed.
        // The values are taken whatever ready says.
        resultTexts.assign(TROVEL_SIDES, {});
        gold.assign(TROVEL_SIDES, 0.0);
        for (size_t side = 0; side < TROVEL_SIDES; ++side) {
            resultTexts[side] = Text(info.resultTexts[side], TROVEL_RESULT_TEXT_CHARS);
            gold[side] = info.gold[side];
            prizeTexts[0][side] = Text(info.chestLabels[side], TROVEL_CHEST_LABEL_CHARS);
            prizeTexts[1][side] = Text(info.prizeLines[side], TROVEL_PRIZE_LINES_CHARS);
        }
        return ready;
    }

    void InitShowNext(bool show) override {
        Call("InitShowNext", [&] { return table_.InitShowNext(show ? 1 : 0); });
    }

    void ShowGif(int16_t which, bool show) override {
        Call("ShowGif", [&] { return table_.ShowGif(which, show ? 1 : 0); });
    }

    void rec_state(int32_t kind, int16_t& flag, int16_t seat) override {
        // The entry works on a copy, since it could write the flag and still fail.
        int16_t value = flag;
        if (Call("rec_state", [&] { return table_.rec_state(kind, &value, seat); })) flag = value;
    }

    bool SetUserinfo(const std::string& nickName, const std::string& account, int16_t seat,
                     int16_t side, bool hasCredit, uint8_t sex, const std::string& title,
                     const std::string& figureCode) override {
        int32_t accepted = 0;
        if (!Call("SetUserinfo", [&] {
                return table_.SetUserinfo(In(nickName), In(account), seat, side, hasCredit ? 1 : 0,
                                          sex, In(title), In(figureCode), &accepted);
            }))
            return false;
        return accepted != 0;
    }

    bool ClearUser(int16_t side) override {
        int32_t done = 0;
        // done is read only once Call has returned true, so a failure answers false even if the
        // entry had set it.
        return Call("ClearUser", [&] { return table_.ClearUser(side, &done); }) && done != 0;
    }

    bool Ainit(const std::string& file) override {
        int32_t done = 0;
        return Call("Ainit", [&] { return table_.Ainit(In(file), &done); }) && done != 0;
    }

    void SetKeyDown(int16_t& keyCode) override {
        int16_t value = keyCode;
        if (Call("SetKeyDown", [&] { return table_.SetKeyDown(&value); })) keyCode = value;
    }

    void setbankstate(int32_t state) override {
        Call("setbankstate", [&] { return table_.setbankstate(state); });
    }

    void FixBuffPos() override {
        Call("FixBuffPos", [&] { return table_.FixBuffPos(); });
    }

    bool ShowWqVideo(int16_t seat, bool show, int32_t reserved) override {
        int32_t shown = 0;
        return Call("ShowWqVideo",
                    [&] { return table_.ShowWqVideo(seat, show ? 1 : 0, reserved, &shown); }) &&
               shown != 0;
    }

    void UpdataMyProp(bool flag) override {
        Call("UpdataMyProp", [&] { return table_.UpdataMyProp(flag ? 1 : 0); });
    }

    void InitExit(int16_t& flag) override {
        // As in rec_state, flag keeps its value unless the entry succeeds.
        int16_t value = flag;
        if (Call("InitExit", [&] { return table_.InitExit(&value); })) flag = value;
    }

  private:
    // Runs an entry, unless the plug-in was given up; a failed one gives it up. True when the
    // entry ran and succeeded.
    template <class Entry>
    bool Call(const char* member, Entry&& entry) {
        // Every entry except close goes through here, so this test is what keeps a given-up
        // plug-in from being entered.
        if (Failed()) return false;
        const TrovelStatus status = entry();
        if (status == TROVEL_OK) return true;
        // A status of 5 from Ainit, for example, is reported as "the props plug-in's Ainit failed
        // (status 5)".
        Give(std::string(member) + " failed (status " + std::to_string(status) + ")");
        return false;
    }

    // Reasons have to read on from a possessive, so they start with the member's name.
    void Give(const std::string& reason) { ReportFailure("the props plug-in's " + reason); }

    // A null pointer is accepted only with size 0, meaning no picture; with any other size there
    // would be nothing to copy from.
    static bool Fits(const TrovelBytes& b) { return b.data != nullptr || b.size == 0; }
    // A chest picture handed back, into the bytes the client holds: copied once, not at all when
    // it is the client's own bytes handed back, and left out beyond its bound.
    void TakeChestPicture(const TrovelBytes& b, std::vector<uint8_t>& held, const char* which) {
        if (b.data == held.data() && b.size == held.size()) return;
        if (b.size > TROVEL_CHEST_PICTURE_BYTES) {
            // The picture held before goes as well, so the old one is not shown in place of the
            // refused one. The case is told through ReportNotice, not Give.
            held = {};
            ReportNotice("the props plug-in's " + std::string(which) + " chest picture of " +
                         std::to_string(b.size) + " bytes is larger than the " +
                         std::to_string(TROVEL_CHEST_PICTURE_BYTES) +
                         " a chest picture may have; the chests show none");
            return;
        }
        // Made apart from the bytes held, which the picture handed back may lie in.
        held = b.data ? std::vector<uint8_t>(b.data, b.data + b.size) : std::vector<uint8_t>();
    }
    // The client's values into a field, as many as it holds.
    template <class T, class U>
    static uint32_t Put(T* field, size_t capacity, const std::vector<U>& values) {
        // Extra values are dropped silently: six values for a field of four store four and return
        // 4. A plug-in gets no such cut, as GetSendBuff gives it up for a count beyond capacity.
        size_t n = std::min(values.size(), capacity);
        for (size_t i = 0; i < n; ++i)
            field[i] = static_cast<T>(values[i]);
        return static_cast<uint32_t>(n);
    }

    plat::SharedLibrary library_;
    // A reference, not a copy: the table has to stay in place for the adapter's whole life, its
    // destructor included.
    const TrovelTable& table_;
};

}  // namespace

std::unique_ptr<PropPluginApi> MakeLibraryPlugin(plat::SharedLibrary library,
                                                 const TrovelTable& table) {
    return std::make_unique<LibraryPlugin>(std::move(library), table);
}
