/*
 * Puts a client into a chosen moment of the game by writing its state fields directly; only
 * Receive goes through the receive ring. Switches mostly pass through Flag, which stores the
 * client's own form of true. Helpers that start something timed also turn on a slot in
 * net.TickFlag, and some restart that slot's tick count. The helpers are independent, so a full
 * moment often takes several calls, and a later call overwrites fields it shares with an earlier
 * one. View sides are used directly as indexes, so the caller keeps them within 0 to 3.
 */
#include "support/staging.h"

#include "chat/state.h"
#include "client/client.h"
#include "connection/flags.h"
#include "connection/roster_state.h"
#include "connection/tick_counts.h"
#include "dispatch/state.h"
#include "restore/state.h"
#include "session/state.h"
#include "settlement/state.h"
#include "support/staging_access.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "table/turn_state.h"
#include "video/state.h"
#include "window/state.h"

namespace test {
namespace {

// A bool assigned straight to such a field would become 1, not On, which is -1.
int16_t Flag(bool on) {
    return on ? On : 0;
}

}  // namespace

void SetLoggedIn(Client& c, bool loggedIn) {
    c.net.LoggedIn = Flag(loggedIn);
}

void SetCountdownDefault(Client& c, int16_t seconds) {
    c.turn.CountdownDefault = seconds;
}

void SetSpectating(Client& c, bool spectating) {
    StagingAccess::SetSpectating(c.net.Spectator, spectating);
}

void SetEchoToken(Client& c, EchoBytes token) {
    c.net.EchoToken = token;
}

void SetReconnected(Client& c, bool reconnected) {
    c.net.Reconnecting = Flag(reconnected);
}

void SetReconnectId(Client& c, int32_t id) {
    c.net.ReconnectId = id;
}

ReceivedPacket Receive(Client& c, const Packet& packet) {
    // The packet must be in the ring first, because ReadPacket is given only the client and not
    // the packet.
    AppendToReceiveRing(c, packet);
    return ReadPacket(c);
}

void SwitchSlot(Client& c, TickSlot slot, bool on) {
    // A slot switched back on goes on from the tick count it holds; GiveOwnTurn, by contrast,
    // restarts the count.
    c.net.TickFlag[slot] = Flag(on);
}

void SetSilentRuns(Client& c, int32_t runs) {
    c.session.SilentTicks = runs;
}

void SetSeatBit(Client& c, int side, uint8_t seatBit) {
    c.table.custom[side].SeatBit = seatBit;
}

void SetServerHost(Client& c, const std::string& host) {
    c.net.ServerHost = host;
}

void SetLobbyCaption(Client& c, const std::string& caption) {
    c.net.LobbyCaption = caption;
}

void SetLoginPending(Client& c, bool pending) {
    c.net.LoginPending = Flag(pending);
}

void SetOwnSeat(Client& c, uint8_t seatBit) {
    SetSeatBit(c, 0, seatBit);
}

// The bits come in view order, not seat order. With the own player on bit 4, left on 2, across on
// 1 and right on 8, the array is {4, 2, 1, 8}.
void SetSeatBits(Client& c, const std::array<uint8_t, 4>& bits) {
    for (int side = 0; side < 4; ++side)
        SetSeatBit(c, side, bits[static_cast<size_t>(side)]);
}

void NameSeat(Client& c, int side, const std::string& account) {
    c.table.custom[side].name = account;
}

void NameSeats(Client& c, const std::array<std::string, 4>& accounts) {
    for (int side = 0; side < 4; ++side)
        NameSeat(c, side, accounts[static_cast<size_t>(side)]);
}

void SetNickName(Client& c, int side, const std::string& nickName) {
    c.roster.PlayerInfo[side].NickName = nickName;
}

void SetNickNames(Client& c, const std::array<std::string, 4>& nickNames) {
    for (int side = 0; side < 4; ++side)
        SetNickName(c, side, nickNames[static_cast<size_t>(side)]);
}

void SetSeatedCount(Client& c, int16_t seated) {
    c.roster.SeatedCount = seated;
}

void SetRosterComplete(Client& c, bool complete) {
    c.roster.RosterComplete = Flag(complete);
}

void SetSeatPacketCount(Client& c, int16_t count) {
    c.roster.SeatPacketCount = count;
}

void MarkDealer(Client& c, int side) {
    // Every side is written, so an earlier mark is cleared: side 2 leaves 0, 0, On, 0, and -1
    // matches no side and clears all four.
    for (int s = 0; s < 4; ++s)
        c.table.custom[s].DealerFlag = Flag(s == side);
}

void SetPreviousTable(Client& c, const std::array<std::string, 3>& accounts) {
    // The own side has no entry, so element k belongs to view side k + 1: accounts[0] is the left
    // player.
    for (size_t k = 0; k < accounts.size(); ++k)
        c.roster.PreviousTableNames[static_cast<int>(k)] = accounts[k];
}

void SetChangedSeatCount(Client& c, int16_t changed) {
    c.roster.ChangedSeatCount = changed;
}

void SetWealthMultiplier(Client& c, int32_t multiple) {
    c.roster.WealthMultiplier = multiple;
}

void SetSeatWealth(Client& c, int side, int32_t wealth) {
    c.roster.SeatWealth[side] = wealth;
}

void SetCoins(Client& c, int side, double coins) {
    c.roster.PlayerInfo[side].Coins = coins;
}

void SetPoints(Client& c, int side, double points) {
    c.roster.PlayerInfo[side].Points = points;
}

void SetWinLoss(Client& c, int side, int32_t wins, int32_t losses) {
    c.roster.PlayerInfo[side].WinCount = wins;
    c.roster.PlayerInfo[side].LossCount = losses;
}

void GiveVoice(PlayerRecord& p, const std::string& set, const std::string& part, uint8_t sex) {
    p.VoiceSet = set;
    p.VoicePart = part;
    p.Sex = sex;
    // The variant is derived so that it agrees with the sex: 0 gives 2, and any other value gives
    // 3.
    p.VoiceVariant = sex == 0 ? 2 : 3;
}

// The part, sex and variant stay as GiveVoice left them.
void SetVoiceSet(PlayerRecord& p, const std::string& set) {
    p.VoiceSet = set;
}

void SaveVoicePart(Client& c, int side, const std::string& part) {
    c.roster.SavedVoiceParts[side] = part;
}

void SetRoundSeat(Client& c, int side, const std::string& name, const std::string& picIndex) {
    c.roster.RoundSeats[side] = {name, picIndex};
}

void SetHandRunning(Client& c, bool running) {
    c.hand.GameRunning = Flag(running);
}

// Kept apart from GameRunning; a test that needs a hand under way with its tiles in play sets
// both.
void SetHandPlaying(Client& c, bool playing) {
    c.hand.HandPlaying = Flag(playing);
}

void SetHandNumber(Client& c, int16_t number) {
    c.hand.juNum = number;
}

void SetFirstHandStarted(Client& c, bool started) {
    // This field holds 1 for true, not On, so Flag is not used.
    c.dispatch.FirstHandStarted = started ? 1 : 0;
}

void CloseTable(Client& c) {
    c.dispatch.TableClosed = On;
}

void MarkTablePrepared(Client& c) {
    c.table.TablePrepared = true;
}

void SetDiceDoubling(Client& c, bool doubled) {
    // Stored as 1 or 0 here too, not as On.
    c.hand.DiceMultiplier = doubled ? 1 : 0;
}

void ArmContinuePrompt(Client& c, bool armed) {
    c.dispatch.ContinuePromptArmed = Flag(armed);
}

void SetSpecialTile(Client& c, int16_t code) {
    c.hand.SpecialTile = code;
}

void SetLastDiscarder(Client& c, uint8_t seatBit) {
    c.hand.LastDiscarderSeat = seatBit;
}

void SetDiscarderSide(Client& c, int16_t side) {
    c.table.DiscarderSide = side;
}

void SetTableLive(Client& c, bool live) {
    c.restore.TableLive = live;
}

void SetRestoredWallImage(Client& c, int16_t image) {
    c.hand.LastRestoredWallImage = image;
}

void PeekWall(Client& c, const std::array<int16_t, 5>& images, const std::array<int16_t, 5>& tiles,
              uint8_t count) {
    // The casts treat each field as a std::array, so that a plain array of five can be assigned
    // whole.
    static_cast<std::array<int16_t, 5>&>(c.hand.WallPeekImages) = images;
    static_cast<std::array<int16_t, 5>&>(c.hand.WallPeekTiles) = tiles;
    // All five elements are copied whatever the count: with 3, the last two are stored but not
    // counted.
    c.hand.WallPeekCount = count;
}

void SetWallEnds(Client& c, int16_t front, int16_t back) {
    c.table.WallFront = front;
    c.table.WallBack = back;
}

void SetFlaggedTileCount(Client& c, int16_t count) {
    c.table.FlaggedTileCount = count;
}

void SetClaimFlaggedCount(Client& c, uint8_t count) {
    c.table.ClaimFlaggedCount = count;
}

void SetDiscardAwaited(Client& c, bool awaited) {
    // Only this flag changes. An own turn that is also counting down needs GiveOwnTurn as well.
    c.table.ClaimOffered = Flag(awaited);
}

void SetWinner(Client& c, int16_t side) {
    c.table.WinnerSide = side;
}

void SetMeatBunChoice(Client& c, int16_t choice) {
    c.settle.MeatBunChoice = choice;
}

void BlinkDiscard(Client& c, int16_t image, int16_t blinks) {
    c.table.PendingDiscardImage = image;
    c.table.DiscardBlinkCount = blinks;
    // The chat button blinks on this slot too. Its tick count is not restarted here.
    c.net.TickFlag[SlotBlink] = On;
}

void StartClaimWordSlot(Client& c, int16_t bubble) {
    c.table.BubbleSide = bubble;
    c.net.TickFlag[SlotClaimWord] = On;
    // Without the restart, ticks counted earlier would shorten the time the word stays up.
    ResetTickCount(c, SlotClaimWord);
}

void HoldResultForAnimation(Client& c) {
    c.settle.ScoreAfterAnimation = On;
}

void AddGang(Client& c, int16_t tile, int side, int16_t kind, int16_t discarderSide) {
    GangListRecord& g = c.table.GangList;
    // Count is both the index of the new entry and the number in use: from 0, this fills Entry[0]
    // and leaves Count at 1. The caller keeps Count below the list's capacity.
    GangRecord& e = g.Entry[g.Count++];
    e.Tile = tile;
    // Only the claimer's kind is written; the other sides keep what the entry already held.
    e.Kind[side] = kind;
    e.DiscarderSide = discarderSide;
}

void SetSettlementField(Client& c, int side, int field, int32_t value) {
    c.settle.SettlementTable[side][field] = value;
}

void SetSettlementCount(Client& c, int16_t count) {
    c.settle.SettlementCount = count;
}

void SetHandAmount(Client& c, int side, int32_t amount) {
    c.table.custom[side].HandAmount = amount;
}

void SetHandScore(Client& c, int side, double score) {
    c.settle.HandScore[side] = score;
}

// Sets only the text; the number behind the wealth rule is set by SetWealthMultiplier, and neither
// call updates the other.
void SetWealthFactorText(Client& c, const std::string& text) {
    c.hand.WealthFactorText = text;
}

// Not summed from HandScore, so a test that needs the two to agree sets both.
void SetSessionScore(Client& c, int side, double score) {
    c.settle.SessionScore[side] = score;
}

void SetOwnTing(Client& c, bool ting) {
    c.turn.OwnTing = Flag(ting);
}

void SetClaimSent(Client& c, bool sent) {
    c.turn.ClaimSent = Flag(sent);
}

void SetHandResetDone(Client& c, bool done) {
    c.hand.HandResetDone = Flag(done);
}

// Shares ActionCountdown and its slot with GiveOtherSeatsTurn; OwnTurnCountdown tells the two
// apart. ClaimSent is left alone, so a test that staged a sent answer before clears it itself.
void GiveOwnTurn(Client& c, int16_t seconds) {
    c.turn.ActionCountdown = seconds;
    c.turn.OwnTurnCountdown = On;
    // 0 is TurnAnswer::Open, so SetTurnAnswer has to come after this call or its value is lost.
    c.turn.ActionState = 0;
    c.net.TickFlag[SlotActionCountdown] = On;
    // Restarting the count gives the first step of the countdown its full length.
    ResetTickCount(c, SlotActionCountdown);
}

void SetTurnAnswer(Client& c, TurnAnswer answer) {
    // The enum's numbers are the ones the client keeps, so TimedOut is stored as 3.
    c.turn.ActionState = static_cast<int16_t>(answer);
}

void GiveOtherSeatsTurn(Client& c, int16_t seconds) {
    c.turn.ActionCountdown = seconds;
    // Clears what an earlier GiveOwnTurn set; otherwise the countdown would still count as the
    // player's own. ActionState keeps its value.
    c.turn.OwnTurnCountdown = 0;
    c.net.TickFlag[SlotActionCountdown] = On;
    ResetTickCount(c, SlotActionCountdown);
}

void StartReadyCountdown(Client& c, int16_t seconds) {
    // The same counter as a turn's, but run by another slot. SlotActionCountdown is not switched
    // off here, so after a staged turn the test does that with SwitchSlot.
    c.turn.ActionCountdown = seconds;
    c.net.TickFlag[SlotReadyCountdown] = On;
}

void SetTimeoutCount(Client& c, int16_t count) {
    c.turn.TimeoutCount = count;
}

void SetTimeoutLimit(Client& c, int16_t limit) {
    c.turn.TimeoutLimit = limit;
}

void SetVideoOn(Client& c, bool on) {
    VideoOf(c).VideoEnabled = Flag(on);
}

void SetCameraPresent(Client& c, bool present) {
    VideoOf(c).CameraPresent = Flag(present);
}

void SetScreenScaleY(Client& c, float scale) {
    c.win.ScreenScaleY = scale;
}

void EnableStartButton(Client& c, bool enabled) {
    // The field records the opposite sense, so enabled stores 0 and disabled stores On. Entry 2 is
    // the start button.
    c.win.ButtonDisabled[2] = Flag(!enabled);
}

void SetStartEnabled(Client& c, bool enabled) {
    c.dispatch.StartEnabled = Flag(enabled);
}

void SetBossKeyUsed(Client& c, bool used) {
    c.win.BossKeyUsed = Flag(used);
}

void SetMusic(Client& c, bool on) {
    c.win.MusicOn = Flag(on);
}

void SetSystemSound(Client& c, bool on) {
    c.win.SystemSoundOn = Flag(on);
}

void SetActionSound(Client& c, bool on) {
    c.win.ActionSoundOn = Flag(on);
}

void SetBackgroundMusic(Client& c, const std::string& file) {
    // Entry 1 of the table is the background music. MusicOn is separate and set by SetMusic.
    c.win.SoundTable[1] = file;
}

void SetSoundFolder(Client& c, const std::string& folder) {
    c.win.SoundFolder = folder;
}

// The seat-change show is spread over ShufflePending, SeatChangeArmed, ShuffleStep and
// ShuffleShown, each with its own helper, so a show in progress takes several calls.
void SetSeatChangePending(Client& c, bool pending) {
    c.win.ShufflePending = Flag(pending);
}

void ArmSeatChange(Client& c, bool armed) {
    c.dispatch.SeatChangeArmed = Flag(armed);
}

void SetSeatChangeStep(Client& c, int16_t step) {
    c.win.ShuffleStep = step;
}

void SetSeatChangeShown(Client& c, bool shown) {
    c.win.ShuffleShown = Flag(shown);
}

void SetAdUrl(Client& c, const std::string& url) {
    c.win.GameAdUrl = url;
}

void BlinkChatButton(Client& c, int16_t blinks) {
    c.chat.ChatBlinkCount = blinks;
    // With 0 only the count is cleared. The slot stays as it is, since a blinking discard may be
    // using it.
    if (blinks == 0) return;
    c.net.TickFlag[SlotBlink] = On;
    ResetTickCount(c, SlotBlink);
}

void ReleaseAltC(Client& c) {
    c.chat.AltCKeyState = {0, 0};
}

void SetWhisper(Client& c, const std::string& prefix, uint8_t seatBit) {
    // An empty prefix means no whisper, though the seat bit is still stored as given.
    c.chat.WhisperPrefix = prefix;
    c.chat.WhisperSeat = seatBit;
}

void SetChatSendText(Client& c, const std::string& text) {
    c.chat.ChatSendText = text;
}

void CloseChatFloodGuard(Client& c) {
    // The field says whether sending is allowed, so a closed guard is 0.
    c.chat.ChatMaySend = 0;
}

}  // namespace test
