/* A props plug-in in plain C for the loader's tests. Its start parameter picks what it does:
 * 0 a plug-in that works, 1 Initdll answers false, 2 Initdll fails, 3 CheckSendBuff fails,
 * 4 GetSendBuff hands back more geometry than its field holds, 5 CheckSendBuff counts the
 * largest number of items and GetSendBuff hands out none, 6 the same count with a system line
 * for every call, 7 its texts are one character longer than the client takes (a system line, a
 * prop text and a number, and a result text, a chest label and prize lines in its results), 8
 * a system line whose picture claims the largest size over two bytes, 9 a closed chest picture
 * of the most bytes the client takes and an opened one that claims a byte more over two bytes,
 * both left as the client holds them at every later GetBaoInfo.
 * Whatever the mode, GetSendBuff fails once it has been called 1000 times since the last
 * CheckSendBuff: a client that keeps asking ends up without the plug-in rather than hanging the
 * test. Built several times, with one of
 * TEST_NO_ENTRY, TEST_NO_TABLE, TEST_OTHER_VERSION, TEST_OTHER_SIZE or TEST_MISSING_MEMBER for a
 * library that the loader must refuse, with TEST_ENDS_LOADING=STATUS for one whose start ends
 * the process that loads it with that status, with TEST_HOLDS_LOADING for one whose start
 * never returns, or with TEST_CHANGES_ITS_FILE for one whose start changes the file at
 * TEST_LIBRARY_FILE as an update would: it puts the file at TEST_REPLACEMENT in its place, or
 * without that adds a byte to its end. With TEST_FORKS_LOADING its start forks and ends the
 * process that loads it 20 ms later, the fork going on with the load; with
 * TEST_DAEMON_LOADING it does the same through daemon(). With TEST_STARTS_THREAD (alone, or with
 * one of the refused kinds) its start leaves a thread running in its code, sleeping in a loop.
 * The processes that go on with the load after such a start (the fork, or the process that
 * started the thread) add a line with their process id to the file at TEST_PID_LOG when that is
 * set. Besides its entry it exports two counters for the tests: the entries entered after
 * Initdll, and whether close ran since then (the library stays loaded from one test to the
 * next). */
#include <fcntl.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "props/plugin_abi.h"

enum {
    kWorks = 0,
    kRefuses = 1,
    kStartFails = 2,
    kCheckFails = 3,
    kTooMuchGeometry = 4,
    kCountsWithoutItems = 5,
    kEndlessItems = 6,
    kLongTexts = 7,
    kHugePicture = 8,
    kChestPicturesAtTheirBound = 9
};
enum { kCallsWithoutCheck = 1000 };

static int16_t g_mode = kWorks;
static int32_t g_entered = 0;
static int32_t g_closed = 0;
static int32_t g_items = 0;
static int32_t g_callsSinceCheck = 0;
static int32_t g_chestInfos = 0;
/* A chest picture of the most bytes the client takes (zeros but its first two). */
static uint8_t g_largestPicture[TROVEL_CHEST_PICTURE_BYTES];
static char g_text[512];
/* "字" one time more than the longest text the client takes. */
static char g_long[3 * (TROVEL_PROP_TEXT_CHARS + 1) + 1];

static const char* LongText(void) {
    if (g_long[0] == 0) {
        for (int i = 0; i <= TROVEL_PROP_TEXT_CHARS; ++i)
            memcpy(g_long + 3 * i, "字", 3);
    }
    return g_long;
}

TROVEL_EXPORT int32_t TestPluginEntered(void) {
    return g_entered;
}
TROVEL_EXPORT int32_t TestPluginClosed(void) {
    return g_closed;
}

static TrovelStatus Initdll(int16_t layout, int16_t initParam, const char* folder, const char* name,
                            int32_t* started) {
    g_mode = initParam;
    g_entered = 0;
    g_closed = 0;
    g_items = g_mode == kLongTexts ? 3 : 1;
    g_callsSinceCheck = 0;
    g_chestInfos = 0;
    snprintf(g_text, sizeof g_text, "layout %d, folder %s, name %s", layout, folder, name);
    if (g_mode == kStartFails) return TROVEL_FAILED;
    *started = g_mode != kRefuses;
    return TROVEL_OK;
}
static TrovelStatus GetBaoInfo(TrovelChestInfo* chests, int32_t* offered) {
    static const uint8_t kNotAPicture[] = {'B', 'M'};
    ++g_entered;
    chests->positions[14][0] = 140;
    chests->positions[14][1] = 141;
    chests->seatTargets[3][1] = 31;
    chests->resultTiming[0] = 100;
    chests->resultTiming[1] = 10;
    if (g_mode == kChestPicturesAtTheirBound) {
        static const uint8_t kTwoBytes[] = {'G', 'I'};
        if (g_chestInfos++ == 0) {
            memcpy(g_largestPicture, "BM", 2);
            chests->closedPicture.data = g_largestPicture;
            chests->closedPicture.size = sizeof g_largestPicture;
            chests->openedPicture.data = kTwoBytes;
            chests->openedPicture.size = TROVEL_CHEST_PICTURE_BYTES + 1;
        }
    } else {
        chests->closedPicture.data = kNotAPicture;
        chests->closedPicture.size = sizeof kNotAPicture;
    }
    chests->openedSize[0] = 72;
    *offered = 1;
    return TROVEL_OK;
}
static TrovelStatus CheckSendBuff(int32_t* count) {
    ++g_entered;
    if (g_mode == kCheckFails) return TROVEL_FAILED;
    g_callsSinceCheck = 0;
    *count = g_mode == kCountsWithoutItems || g_mode == kEndlessItems ? INT32_MAX : g_items;
    return TROVEL_OK;
}
static TrovelStatus GetSendBuff(TrovelSendItem* item) {
    static const int32_t kLongKinds[] = {3, 1, 0};
    ++g_entered;
    if (++g_callsSinceCheck > kCallsWithoutCheck) return TROVEL_FAILED;
    if (g_mode == kCountsWithoutItems) return TROVEL_OK;
    if (g_mode == kEndlessItems) {
        item->kind = 0;
        item->text = "道具系统消息";
        return TROVEL_OK;
    }
    if (g_items == 0) return TROVEL_OK;
    if (g_mode == kHugePicture) {
        /* Reading the picture as its size claims runs far past its two bytes. */
        static const uint8_t kTwoBytes[] = {'G', 'I'};
        --g_items;
        item->kind = 0;
        item->text = "图片";
        item->picture.data = kTwoBytes;
        item->picture.size = UINT32_MAX;
        return TROVEL_OK;
    }
    if (g_mode == kLongTexts) {
        /* A system line, a prop text with its geometry and style, a number. */
        item->kind = kLongKinds[--g_items];
        item->text = LongText();
        item->geometryCount = 4;
        item->styleCount = 5;
        return TROVEL_OK;
    }
    --g_items;
    item->kind = 1;
    item->text = g_text;
    item->geometryCount = g_mode == kTooMuchGeometry ? TROVEL_GEOMETRY_CAPACITY + 1 : 4;
    for (int i = 0; i < 4; ++i)
        item->geometry[i] = 10 * (i + 1);
    item->styleCount = 5;
    item->style[4] = 2;
    /* The packet keeps what the client handed in. */
    return TROVEL_OK;
}
static TrovelStatus Rec_MSG(uint8_t* packet) {
    ++g_entered;
    packet[16] = (uint8_t)(packet[3] + 1);
    return TROVEL_OK;
}
static TrovelStatus InitShowEnd(void) {
    ++g_entered;
    return TROVEL_OK;
}
static TrovelStatus GetScoreInfo(TrovelScoreInfo* info, int32_t* ready) {
    ++g_entered;
    if (g_mode == kLongTexts) {
        info->resultTexts[0] = LongText();
        info->chestLabels[1] = LongText();
        info->prizeLines[2] = LongText();
        *ready = 1;
        return TROVEL_OK;
    }
    info->resultTexts[2] = "宝箱|16711680";
    info->gold[2] = 1500;
    info->chestLabels[2] = "阿梅：";
    info->prizeLines[3] = NULL;
    *ready = 1;
    return TROVEL_OK;
}
static TrovelStatus InitShowNext(int32_t show) {
    (void)show;
    ++g_entered;
    return TROVEL_OK;
}
static TrovelStatus ShowGif(int16_t which, int32_t show) {
    (void)which;
    (void)show;
    ++g_entered;
    return TROVEL_OK;
}
static TrovelStatus SetUserinfo(const char* nickName, const char* account, int16_t seat,
                                int16_t side, int32_t hasCredit, uint8_t sex, const char* title,
                                const char* figureCode, int32_t* accepted) {
    (void)account;
    (void)seat;
    (void)side;
    (void)hasCredit;
    (void)sex;
    (void)title;
    (void)figureCode;
    ++g_entered;
    *accepted = strcmp(nickName, "refused") != 0;
    return TROVEL_OK;
}
static TrovelStatus ClearUser(int16_t side, int32_t* done) {
    ++g_entered;
    *done = side >= 1 && side <= 3;
    return TROVEL_OK;
}
static TrovelStatus Ainit(const char* file, int32_t* done) {
    (void)file;
    ++g_entered;
    *done = 1;
    return TROVEL_OK;
}
static TrovelStatus rec_state(int32_t kind, int16_t* flag, int16_t side) {
    (void)side;
    ++g_entered;
    if (kind == 1) *flag = (int16_t) !*flag;
    return TROVEL_OK;
}
static TrovelStatus SetKeyDown(int16_t* keyCode) {
    ++g_entered;
    if (*keyCode == 113) *keyCode = 0;
    return TROVEL_OK;
}
static TrovelStatus setbankstate(int32_t state) {
    (void)state;
    ++g_entered;
    return TROVEL_OK;
}
static TrovelStatus FixBuffPos(void) {
    ++g_entered;
    return TROVEL_OK;
}
static TrovelStatus ShowWqVideo(int16_t side, int32_t show, int32_t reserved, int32_t* shown) {
    (void)side;
    (void)reserved;
    ++g_entered;
    *shown = show;
    return TROVEL_OK;
}
static TrovelStatus UpdataMyProp(int32_t flag) {
    (void)flag;
    ++g_entered;
    return TROVEL_OK;
}
static TrovelStatus InitExit(int16_t* flag) {
    (void)flag;
    ++g_entered;
    return TROVEL_OK;
}
static TrovelStatus Close(void) {
    g_closed = 1;
    return TROVEL_OK;
}

#if defined(TEST_OTHER_VERSION)
#define TABLE_VERSION (TROVEL_ABI_VERSION + 1)
#else
#define TABLE_VERSION TROVEL_ABI_VERSION
#endif
#if defined(TEST_OTHER_SIZE)
#define TABLE_SIZE (sizeof(TrovelTable) - sizeof(void*))
#else
#define TABLE_SIZE sizeof(TrovelTable)
#endif
#if defined(TEST_MISSING_MEMBER)
#define SHOW_GIF NULL
TROVEL_EXPORT void* TestPluginShowGif(void) {
    return (void*)ShowGif;
}
#else
#define SHOW_GIF ShowGif
#endif

static const TrovelTable kTable = {
    TABLE_VERSION, (uint32_t)TABLE_SIZE,
    Initdll,       GetBaoInfo,
    CheckSendBuff, GetSendBuff,
    Rec_MSG,       InitShowEnd,
    GetScoreInfo,  InitShowNext,
    SHOW_GIF,      SetUserinfo,
    ClearUser,     Ainit,
    rec_state,     SetKeyDown,
    setbankstate,  FixBuffPos,
    ShowWqVideo,   UpdataMyProp,
    InitExit,      Close,
};

#if defined(TEST_ENDS_LOADING)
__attribute__((constructor)) static void EndTheLoadingProcess(void) {
    _exit(TEST_ENDS_LOADING);
}
#elif defined(TEST_HOLDS_LOADING)
__attribute__((constructor)) static void HoldTheLoadingProcess(void) {
    for (;;)
        pause();
}
#elif defined(TEST_FORKS_LOADING) || defined(TEST_DAEMON_LOADING) || defined(TEST_STARTS_THREAD)
/* Notes the process that goes on with the load. */
static void LogThisProcess(void) {
    const char* log = getenv("TEST_PID_LOG");
    if (!log) return;
    char line[32];
    const int length = snprintf(line, sizeof line, "%d\n", (int)getpid());
    const int fd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const ssize_t written = write(fd, line, (size_t)length);
    (void)written;
    close(fd);
}
#if defined(TEST_STARTS_THREAD)
static void* SleepInALoop(void* unused) {
    (void)unused;
    for (;;)
        usleep(1000);
    return NULL;
}
__attribute__((constructor)) static void StartAThread(void) {
    pthread_t thread;
    if (pthread_create(&thread, NULL, SleepInALoop, NULL) == 0) pthread_detach(thread);
    LogThisProcess();
}
#elif defined(TEST_FORKS_LOADING)
__attribute__((constructor)) static void ForkAndEndTheLoadingProcess(void) {
    if (fork() > 0) {
        usleep(20000);
        _exit(0);
    }
    LogThisProcess();
}
#else
__attribute__((constructor)) static void BecomeADaemon(void) {
    if (daemon(1, 0) != 0) return;
    LogThisProcess();
}
#endif
#elif defined(TEST_CHANGES_ITS_FILE)
__attribute__((constructor)) static void ChangeTheLibrarysFile(void) {
    const char* file = getenv("TEST_LIBRARY_FILE");
    const char* replacement = getenv("TEST_REPLACEMENT");
    if (!file) return;
    if (replacement) {
        rename(replacement, file);
        return;
    }
    const int fd = open(file, O_WRONLY | O_APPEND);
    if (fd < 0) return;
    const ssize_t written = write(fd, "", 1);
    (void)written;
    close(fd);
}
#endif

#if defined(TEST_NO_ENTRY)
TROVEL_EXPORT const TrovelTable* SomethingElse(void) {
    return &kTable;
}
#elif defined(TEST_NO_TABLE)
TROVEL_EXPORT const TrovelTable* TrovelEntry(void) {
    (void)kTable;
    return NULL;
}
#else
TROVEL_EXPORT const TrovelTable* TrovelEntry(void) {
    return &kTable;
}
#endif
