/*
 * Lets a C++ class answer a C function table. Bridge::Entry makes the one object and returns
 * kTable, whose functions turn C arguments into C++ values, run the member inside Guard and write
 * the results back; Guard turns an exception into TROVEL_FAILED. Texts and pictures handed out
 * point into the static Held state, so they last until a later call of the same kind replaces them
 * or Close clears them. Entry has to come before the other calls, and calls must not overlap,
 * because they share Held.
 */
#pragma once
// For plug-in authors: a props plug-in written as a C++ class. Derive from trovel::Plugin,
// implement its members in C++ types, and export the class with TROVEL_PLUGIN(Class) in one
// source file of the library. The entry's table then calls the one object of the class; an
// exception thrown by a member (or by the class's constructor, or an answer that does not fit
// the table's fields) becomes a failed call, and the client drops the plug-in. Header only; it
// needs nothing of the client but props/plugin_abi.h.
#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "props/plugin_abi.h"

namespace trovel {

using Packet = std::array<uint8_t, TROVEL_PACKET_BYTES>;
using Point = std::array<int32_t, 2>;

// One outgoing item; the kinds are those of TrovelSendItem. It arrives holding the client's
// current values with kind -1.
struct SendItem {
    // Bridge::GetSendBuff replaces this default with the kind in the client's item before the
    // member sees it.
    int32_t kind = -1;
    // Handed over through c_str, so the client reads it only up to the first zero byte.
    std::string text;
    std::vector<uint8_t> picture;
    // Exceeding this bound or the two below fails the whole call, as Fill throws instead of
    // cutting.
    std::vector<uint8_t> packet;    // at most 272 bytes
    std::vector<int32_t> geometry;  // at most TROVEL_GEOMETRY_CAPACITY values
    std::vector<int32_t> style;     // at most TROVEL_STYLE_CAPACITY values
};

// The hand's results per view side, as TrovelScoreInfo.
struct ScoreInfo {
    std::array<std::string, TROVEL_SIDES> resultTexts;
    std::array<double, TROVEL_SIDES> gold{};
    std::array<std::string, TROVEL_SIDES> chestLabels;
    std::array<std::string, TROVEL_SIDES> prizeLines;
};

// The chests' layout, as TrovelChestInfo.
struct ChestInfo {
    // Bridge::GetBaoInfo refills every field from the client before the member runs, so nothing
    // set in an earlier call carries over.
    std::array<Point, TROVEL_CHESTS> positions{};
    Point centre{};
    std::array<Point, TROVEL_SIDES> seatTargets{};
    Point labelAnchor{};
    std::array<int16_t, 2> resultTiming{};
    // Empty means no picture and goes out with size 0.
    std::vector<uint8_t> closedPicture;
    Point closedSize{};
    std::vector<uint8_t> openedPicture;
    Point openedSize{};
};

// The members of a plug-in, as plugin_abi.h describes them.
class Plugin {
  public:
    virtual ~Plugin() = default;

    // Returning false is an answer, not a failure: Bridge passes it on as 0 with TROVEL_OK, and
    // only an exception fails the call. The same holds for the other members that return bool.
    virtual bool Initdll(int16_t layout, int16_t initParam, const std::string& programFolder,
                         const std::string& name) = 0;
    virtual bool GetBaoInfo(ChestInfo& chests) = 0;
    virtual int32_t CheckSendBuff() = 0;
    virtual void GetSendBuff(SendItem& item) = 0;
    // Changes made to the packet go back to the client once the member returns normally.
    virtual void Rec_MSG(Packet& packet) = 0;
    virtual void InitShowEnd() = 0;
    // 1 once the results are ready.
    virtual int32_t GetScoreInfo(ScoreInfo& info) = 0;
    virtual void InitShowNext(bool show) = 0;
    virtual void ShowGif(int16_t which, bool show) = 0;
    // The strings live only for the call; a member that needs them later has to copy them.
    virtual bool SetUserinfo(const std::string& nickName, const std::string& account, int16_t seat,
                             int16_t side, bool hasCredit, uint8_t sex, const std::string& title,
                             const std::string& figureCode) = 0;
    virtual bool ClearUser(int16_t side) = 0;
    virtual bool Ainit(const std::string& file) = 0;
    virtual void rec_state(int32_t kind, int16_t& flag, int16_t side) = 0;
    virtual void SetKeyDown(int16_t& keyCode) = 0;
    virtual void setbankstate(int32_t state) = 0;
    virtual void FixBuffPos() = 0;
    virtual bool ShowWqVideo(int16_t side, bool show, int32_t reserved) = 0;
    virtual void UpdataMyProp(bool flag) = 0;
    virtual void InitExit(int16_t& flag) = 0;

    // A member failed: its name and what was thrown. The call then reports its failure.
    virtual void Failed(const char* /*member*/, const char* /*what*/) noexcept {}
};

// The table of a plug-in class P and its one object.
template <class P>
class Bridge {
  public:
    // What the library's entry returns: the table, with the object made on the first call;
    // nullptr when it cannot be made.
    static const TrovelTable* Entry() noexcept {
        // An exception must not cross the C entry, so a throwing constructor ends here as nullptr.
        // Plugin::Failed is not told, as there is no object to tell.
        try {
            Held& h = State();
            // Later calls find the object already made. After Close has destroyed it, or when the
            // constructor threw, object is null and the next call builds a new one.
            if (!h.object) h.object = std::make_unique<P>();
            return &kTable;
        } catch (...) {
            return nullptr;
        }
    }

  private:
    // The object, and what it handed back last, kept until the next call.
    struct Held {
        std::unique_ptr<P> object;
        // Backs the text pointer of the last item; GetSendBuff replaces it.
        std::string text;
        std::vector<uint8_t> picture;
        // Kept here and not local to GetScoreInfo, because the client receives c_str pointers into
        // it.
        ScoreInfo score;
        ChestInfo chests;
    };

    static Held& State() {
        // Built on first use and shared by all functions of this Bridge. As Bridge is a template,
        // each plug-in class has its own.
        static Held held;
        return held;
    }

    // Null is tested first because a std::string may not be built from a null pointer.
    static std::string Text(const char* s) { return s ? std::string(s) : std::string(); }
    static std::vector<uint8_t> Bytes(const TrovelBytes& b) {
        // The member gets its own copy, so editing it leaves the client's bytes alone. Null counts
        // as no bytes, whatever size says.
        if (!b.data) return {};
        return std::vector<uint8_t>(b.data, b.data + b.size);
    }
    static TrovelBytes Out(const std::vector<uint8_t>& bytes) {
        // Without this test the cast would wrap: 4294967296 bytes would go out as size 0. The
        // result points into the vector, so callers pass vectors kept in Held, not locals.
        if (bytes.size() > UINT32_MAX) throw std::length_error("a picture of more than 4 GB");
        return TrovelBytes{bytes.data(), static_cast<uint32_t>(bytes.size())};
    }
    template <class T>
    static uint32_t Fill(T* field, size_t capacity, const std::vector<T>& values,
                         const char* what) {
        // Tested before the first write, so the field is either filled completely or untouched. A
        // packet of 273 bytes with room for 272 throws "packet: 273 values, room for 272", which
        // Guard hands to Plugin::Failed.
        if (values.size() > capacity) {
            throw std::length_error(std::string(what) + ": " + std::to_string(values.size()) +
                                    " values, room for " + std::to_string(capacity));
        }
        for (size_t i = 0; i < values.size(); ++i)
            field[i] = values[i];
        return static_cast<uint32_t>(values.size());
    }

    // Runs a member on the object; an exception fails the call.
    template <class F>
    static TrovelStatus Guard(const char* member, F&& run) noexcept {
        Held& h = State();
        // The object is null before Entry has made it and after Close has destroyed it. Nobody can
        // be told then, so only the status speaks.
        if (!h.object) return TROVEL_FAILED;
        try {
            // run copies in, calls the member and copies out, all inside the try, so a
            // length_error from Fill or Out fails the call just as the member's own exception
            // does.
            run(*h.object);
            return TROVEL_OK;
        } catch (const std::exception& e) {
            // The message is only lent: an override that keeps it has to copy it. Guard is
            // noexcept, so nothing may escape from here.
            h.object->Failed(member, e.what());
        } catch (...) {
            h.object->Failed(member, "an exception of unknown type");
        }
        return TROVEL_FAILED;
    }

    static TrovelStatus Initdll(int16_t layout, int16_t initParam, const char* folder,
                                const char* name, int32_t* started) {
        // The member runs before the assignment, so when it throws, *started keeps what the caller
        // put there. The other functions with an answer pointer work the same way.
        return Guard("Initdll", [&](P& p) {
            *started = p.Initdll(layout, initParam, Text(folder), Text(name)) ? 1 : 0;
        });
    }
    static TrovelStatus GetBaoInfo(TrovelChestInfo* c, int32_t* offered) {
        return Guard("GetBaoInfo", [&](P& p) {
            // A reference into Held and not a local, because the pictures handed out below point
            // into its vectors.
            ChestInfo& info = State().chests;
            for (int i = 0; i < TROVEL_CHESTS; ++i)
                info.positions[i] = {c->positions[i][0], c->positions[i][1]};
            for (int i = 0; i < TROVEL_SIDES; ++i)
                info.seatTargets[i] = {c->seatTargets[i][0], c->seatTargets[i][1]};
            info.centre = {c->centre[0], c->centre[1]};
            info.labelAnchor = {c->labelAnchor[0], c->labelAnchor[1]};
            info.resultTiming = {c->resultTiming[0], c->resultTiming[1]};
            // Copied into Held, so even a picture the member leaves alone goes back under a new
            // address and the client's adapter copies it again.
            info.closedPicture = Bytes(c->closedPicture);
            info.closedSize = {c->closedSize[0], c->closedSize[1]};
            info.openedPicture = Bytes(c->openedPicture);
            info.openedSize = {c->openedSize[0], c->openedSize[1]};
            bool answer = p.GetBaoInfo(info);
            // Nothing is written to c until the member has returned.
            for (int i = 0; i < TROVEL_CHESTS; ++i) {
                c->positions[i][0] = info.positions[i][0];
                c->positions[i][1] = info.positions[i][1];
            }
            for (int i = 0; i < TROVEL_SIDES; ++i) {
                c->seatTargets[i][0] = info.seatTargets[i][0];
                c->seatTargets[i][1] = info.seatTargets[i][1];
            }
            for (int i = 0; i < 2; ++i) {
                c->centre[i] = info.centre[i];
                c->labelAnchor[i] = info.labelAnchor[i];
                c->resultTiming[i] = info.resultTiming[i];
                c->closedSize[i] = info.closedSize[i];
                c->openedSize[i] = info.openedSize[i];
            }
            // Out can still throw after the numbers above were written, so a caller has to
            // disregard c unless the status is TROVEL_OK, as LibraryPlugin does.
            c->closedPicture = Out(info.closedPicture);
            c->openedPicture = Out(info.openedPicture);
            *offered = answer ? 1 : 0;
        });
    }
    static TrovelStatus CheckSendBuff(int32_t* count) {
        return Guard("CheckSendBuff", [&](P& p) { *count = p.CheckSendBuff(); });
    }
    static TrovelStatus GetSendBuff(TrovelSendItem* item) {
        return Guard("GetSendBuff", [&](P& p) {
            SendItem s;
            s.kind = item->kind;
            s.text = Text(item->text);
            s.picture = Bytes(item->picture);
            // Caps the client's counts at the field's size before they bound a copy: a count of
            // 300 with a capacity of 272 gives 272.
            const auto upTo = [](uint32_t count, uint32_t capacity) {
                return count < capacity ? count : capacity;
            };
            s.packet.assign(item->packet,
                            item->packet + upTo(item->packetCount, TROVEL_PACKET_BYTES));
            s.geometry.assign(item->geometry,
                              item->geometry + upTo(item->geometryCount, TROVEL_GEOMETRY_CAPACITY));
            s.style.assign(item->style,
                           item->style + upTo(item->styleCount, TROVEL_STYLE_CAPACITY));
            p.GetSendBuff(s);
            Held& h = State();
            // The three Fill calls come before Held is changed, so an oversized vector leaves the
            // previous item's text and picture in place.
            item->packetCount = Fill(item->packet, TROVEL_PACKET_BYTES, s.packet, "packet");
            item->geometryCount =
                Fill(item->geometry, TROVEL_GEOMETRY_CAPACITY, s.geometry, "geometry");
            item->styleCount = Fill(item->style, TROVEL_STYLE_CAPACITY, s.style, "style");
            // s ends with this lambda, so its text and picture move to Held first and the pointers
            // are taken from there. What the previous item pointed to ends here.
            h.text = std::move(s.text);
            h.picture = std::move(s.picture);
            item->kind = s.kind;
            item->text = h.text.c_str();
            item->picture = Out(h.picture);
        });
    }
    static TrovelStatus Rec_MSG(uint8_t* packet) {
        return Guard("Rec_MSG", [&](P& p) {
            // packet must point at TROVEL_PACKET_BYTES bytes, as no length comes with it. If the
            // member throws, the client's bytes stay as they were.
            Packet copy;
            for (size_t i = 0; i < copy.size(); ++i)
                copy[i] = packet[i];
            p.Rec_MSG(copy);
            for (size_t i = 0; i < copy.size(); ++i)
                packet[i] = copy[i];
        });
    }
    static TrovelStatus InitShowEnd() {
        return Guard("InitShowEnd", [](P& p) { p.InitShowEnd(); });
    }
    static TrovelStatus GetScoreInfo(TrovelScoreInfo* info, int32_t* ready) {
        return Guard("GetScoreInfo", [&](P& p) {
            ScoreInfo& s = State().score;
            for (int i = 0; i < TROVEL_SIDES; ++i) {
                s.resultTexts[i] = Text(info->resultTexts[i]);
                s.gold[i] = info->gold[i];
                s.chestLabels[i] = Text(info->chestLabels[i]);
                s.prizeLines[i] = Text(info->prizeLines[i]);
            }
            int32_t answer = p.GetScoreInfo(s);
            // The pointers are taken after the member has run, because assigning to a string may
            // move its characters. They hold until the next GetScoreInfo or Close.
            for (int i = 0; i < TROVEL_SIDES; ++i) {
                info->resultTexts[i] = s.resultTexts[i].c_str();
                info->gold[i] = s.gold[i];
                info->chestLabels[i] = s.chestLabels[i].c_str();
                info->prizeLines[i] = s.prizeLines[i].c_str();
            }
            *ready = answer;
        });
    }
    static TrovelStatus InitShowNext(int32_t show) {
        // Any nonzero value counts as true, here and for the other flags taken as int32_t.
        return Guard("InitShowNext", [&](P& p) { p.InitShowNext(show != 0); });
    }
    static TrovelStatus ShowGif(int16_t which, int32_t show) {
        return Guard("ShowGif", [&](P& p) { p.ShowGif(which, show != 0); });
    }
    static TrovelStatus SetUserinfo(const char* nickName, const char* account, int16_t seat,
                                    int16_t side, int32_t hasCredit, uint8_t sex, const char* title,
                                    const char* figureCode, int32_t* accepted) {
        // Text makes a null argument reach the member as an empty string.
        return Guard("SetUserinfo", [&](P& p) {
            *accepted = p.SetUserinfo(Text(nickName), Text(account), seat, side, hasCredit != 0,
                                      sex, Text(title), Text(figureCode))
                            ? 1
                            : 0;
        });
    }
    static TrovelStatus ClearUser(int16_t side, int32_t* done) {
        return Guard("ClearUser", [&](P& p) { *done = p.ClearUser(side) ? 1 : 0; });
    }
    static TrovelStatus Ainit(const char* file, int32_t* done) {
        return Guard("Ainit", [&](P& p) { *done = p.Ainit(Text(file)) ? 1 : 0; });
    }
    static TrovelStatus rec_state(int32_t kind, int16_t* flag, int16_t side) {
        // The member gets the caller's variable itself, so a value set before an exception remains
        // there; LibraryPlugin passes a copy and drops it on failure. SetKeyDown and InitExit work
        // alike.
        return Guard("rec_state", [&](P& p) { p.rec_state(kind, *flag, side); });
    }
    static TrovelStatus SetKeyDown(int16_t* keyCode) {
        return Guard("SetKeyDown", [&](P& p) { p.SetKeyDown(*keyCode); });
    }
    static TrovelStatus setbankstate(int32_t state) {
        return Guard("setbankstate", [&](P& p) { p.setbankstate(state); });
    }
    static TrovelStatus FixBuffPos() {
        return Guard("FixBuffPos", [](P& p) { p.FixBuffPos(); });
    }
    static TrovelStatus ShowWqVideo(int16_t side, int32_t show, int32_t reserved, int32_t* shown) {
        return Guard("ShowWqVideo",
                     [&](P& p) { *shown = p.ShowWqVideo(side, show != 0, reserved) ? 1 : 0; });
    }
    static TrovelStatus UpdataMyProp(int32_t flag) {
        return Guard("UpdataMyProp", [&](P& p) { p.UpdataMyProp(flag != 0); });
    }
    static TrovelStatus InitExit(int16_t* flag) {
        return Guard("InitExit", [&](P& p) { p.InitExit(*flag); });
    }
    static TrovelStatus Close() {
        try {
            // Bypasses Guard, so closing without an object, such as a second time, still answers
            // TROVEL_OK. Afterwards Guard turns the other calls down until Entry makes a new
            // object.
            Held& h = State();
            h.object.reset();
            h.text.clear();
            h.picture.clear();
            h.score = {};
            h.chests = {};
            return TROVEL_OK;
        } catch (...) {
            return TROVEL_FAILED;
        }
    }

    // Filled by position, so the order must be that of TrovelTable's fields. Several functions
    // share a signature, such as InitShowEnd and FixBuffPos, and swapping those would compile and
    // call the wrong member.
    static constexpr TrovelTable kTable = {
        TROVEL_ABI_VERSION, sizeof(TrovelTable),
        &Initdll,           &GetBaoInfo,
        &CheckSendBuff,     &GetSendBuff,
        &Rec_MSG,           &InitShowEnd,
        &GetScoreInfo,      &InitShowNext,
        &ShowGif,           &SetUserinfo,
        &ClearUser,         &Ainit,
        &rec_state,         &SetKeyDown,
        &setbankstate,      &FixBuffPos,
        &ShowWqVideo,       &UpdataMyProp,
        &InitExit,          &Close,
    };
};

}  // namespace trovel

// Exports a plug-in class as the library's entry. Once per library, at namespace scope.
#define TROVEL_PLUGIN(Class)                                        \
    extern "C" TROVEL_EXPORT const TrovelTable* TrovelEntry(void) { \
        return ::trovel::Bridge<Class>::Entry();                    \
    }
