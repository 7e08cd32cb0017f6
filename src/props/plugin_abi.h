/*
 * The binary interface between the table client and its props plug-in, shared by both sides.
 * Plain C, so that a plug-in can be written in any language that builds a shared library.
 *
 * The plug-in is the shared library plugin/tools/Trovel.so under the client's program folder.
 * It exports one symbol, TrovelEntry (TROVEL_ENTRY_SYMBOL): a C function without arguments that
 * returns the plug-in's table of entries, or NULL when the plug-in cannot be made. The table
 * begins with its version and its size in bytes, which the client compares with its own before
 * it calls anything; one entry per member of the plug-in follows, and `close` last.
 *
 * Rules of every entry:
 * - It returns a status: TROVEL_OK, or anything else when the call failed. A failed call makes
 *   the plug-in unavailable for the rest of the run: the client enters none of its code again
 *   (not even `close`).
 * - Texts are UTF-8 and end with a zero byte. A text the client hands in lives for the call. A
 *   text or picture the plug-in hands back (a pointer in an output) must stay valid until the
 *   plug-in's next entry is called; the client copies it at once. NULL reads as empty. Of a
 *   text handed back the client copies no more than the place that shows it can hold (the
 *   TROVEL_..._CHARS below, in characters) and leaves the rest unread.
 * - Pictures are the bytes of a GIF or a BMP file. Of a chest picture the client takes no more
 *   than TROVEL_CHEST_PICTURE_BYTES and copies it once, as it is handed back; handed back as the
 *   client handed it in, it is not copied at all.
 * - Arrays are fixed fields with a count of the values used. A count above the field's capacity
 *   is a failed call.
 * - Booleans are int32_t: 0 false, anything else true.
 * - Outputs that the client passes in already hold the client's current values (the members
 *   take them by reference): a plug-in that leaves one alone leaves the client's value as it is.
 * - The plug-in never calls into the client and keeps no pointer the client handed in. All calls
 *   come from the client's one thread.
 *
 * A library holds one plug-in object: the entry makes it when it is first called (later calls
 * return the same table), `close` ends it. The client calls `close` once, when it is done with
 * the plug-in, and nothing after it; it never unloads the library, so that a thread the library
 * started may run on in its code until the process ends.
 */
#ifndef TABLECLIENT_PROPS_PLUGIN_ABI_H
#define TABLECLIENT_PROPS_PLUGIN_ABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TROVEL_ABI_VERSION 1u
#define TROVEL_ENTRY_SYMBOL "TrovelEntry"

/* The library path under the program folder, without the platform's suffix (".so"). */
#define TROVEL_LIBRARY_PATH "plugin/tools/Trovel"

#define TROVEL_OK 0
#define TROVEL_FAILED 1

#define TROVEL_PACKET_BYTES 272
/* Room for the values of a prop text's geometry and style. */
#define TROVEL_GEOMETRY_CAPACITY 8
#define TROVEL_STYLE_CAPACITY 8
/* Three groups of five chests. */
#define TROVEL_CHESTS 15
#define TROVEL_SIDES 4

/* The longest texts the client takes, in characters, each what the place showing it can hold. */
#define TROVEL_SYSTEM_LINE_CHARS 440  /* an item of kind 0: ten lines of the chat history */
#define TROVEL_PROP_TEXT_CHARS 2000   /* an item of kind 1: the props label */
#define TROVEL_NUMBER_CHARS 32        /* an item of any other kind: a number */
#define TROVEL_RESULT_TEXT_CHARS 1000 /* a side's result lines: a column of the result board */
#define TROVEL_CHEST_LABEL_CHARS 32   /* a side's chest label: a name before its gold */
#define TROVEL_PRIZE_LINES_CHARS 440  /* a side's prize lines: ten lines of the chat history */

/* The most bytes of a chest picture the client takes: the whole table window (1024 x 768) at 32
 * bits a pixel, in either format, with room to spare. A larger picture is left out (the chests
 * show none), with a line in the client's trace. */
#define TROVEL_CHEST_PICTURE_BYTES (4u * 1024u * 1024u)

#if defined(__GNUC__)
#define TROVEL_EXPORT __attribute__((visibility("default")))
#else
#define TROVEL_EXPORT
#endif

typedef int32_t TrovelStatus;

/* Bytes handed back by the plug-in: a GIF or BMP file. */
typedef struct TrovelBytes {
    const uint8_t* data;
    uint32_t size;
} TrovelBytes;

/* One outgoing item (GetSendBuff). `kind` arrives as -1; an item whose kind stays -1 is none.
 * Kinds: 0 a system message in `text`; 1 a prop text with four geometry values (width, height,
 * left, top in pixels of the main window) and five style values (timer interval in ms, ticks
 * until it goes, font size, colour 0x00BBGGRR, alignment 0 left 1 right 2 centre); 2 a whole
 * packet of 272 bytes for the server; 3 a whisper to the view side 1-3 in `text`; 4 a key code
 * in `text`; 5 the player card of the view side 0-3 in `text`. The client drops an item whose
 * counts or values do not fit its kind. No kind shows a picture: the client reads none of
 * `picture`. */
typedef struct TrovelSendItem {
    int32_t kind;
    const char* text;
    TrovelBytes picture;
    uint8_t packet[TROVEL_PACKET_BYTES];
    uint32_t packetCount;
    int32_t geometry[TROVEL_GEOMETRY_CAPACITY];
    uint32_t geometryCount;
    int32_t style[TROVEL_STYLE_CAPACITY];
    uint32_t styleCount;
} TrovelSendItem;

/* A hand's prop results per view side 0-3 (0 the own seat). `resultTexts`: "|"-separated lines
 * for the settlement, each ending in its colour as eight decimal digits; `gold`: what the side
 * won; `chestLabels` and `prizeLines`: the side's chest label and its "|"-separated prize lines;
 * a side with both empty has no chest. */
typedef struct TrovelScoreInfo {
    const char* resultTexts[TROVEL_SIDES];
    double gold[TROVEL_SIDES];
    const char* chestLabels[TROVEL_SIDES];
    const char* prizeLines[TROVEL_SIDES];
} TrovelScoreInfo;

/* The chests' geometry, pictures and timing, in pixels of the main window at the layout the
 * plug-in was started with. Chests 5k to 5k + 4 are group k. */
typedef struct TrovelChestInfo {
    int32_t positions[TROVEL_CHESTS][2];  /* left, top */
    int32_t centre[2];                    /* where a chest opens */
    int32_t seatTargets[TROVEL_SIDES][2]; /* where an opened chest goes, per view side */
    int32_t labelAnchor[2];               /* centre x and top of the chest label */
    int16_t resultTiming[2];              /* ms per count-up tick, count-up ticks */
    TrovelBytes closedPicture;
    int32_t closedSize[2]; /* width, height */
    TrovelBytes openedPicture;
    int32_t openedSize[2];
} TrovelChestInfo;

typedef struct TrovelTable {
    uint32_t version; /* TROVEL_ABI_VERSION */
    uint32_t size;    /* sizeof(TrovelTable) */

    /* Starts the plug-in for a table: layout 1 at full scale, 2 at the small one; the start
     * parameter of the command line; the program folder; the plug-in's configuration name
     * ("newwqp"). *started false: the client drops the plug-in. May come again after InitExit. */
    TrovelStatus (*Initdll)(int16_t layout, int16_t initParam, const char* programFolder,
                            const char* name, int32_t* started);
    /* *offered true: the plug-in offers treasure chests, laid out in *chests. */
    TrovelStatus (*GetBaoInfo)(TrovelChestInfo* chests, int32_t* offered);
    /* The number of outgoing items waiting. */
    TrovelStatus (*CheckSendBuff)(int32_t* count);
    TrovelStatus (*GetSendBuff)(TrovelSendItem* item);
    /* A packet for the plug-in, 272 bytes, which it may change in place. */
    TrovelStatus (*Rec_MSG)(uint8_t* packet);
    /* The hand's settlement messages are complete. */
    TrovelStatus (*InitShowEnd)(void);
    /* *ready 1 once the hand's results are in *info. */
    TrovelStatus (*GetScoreInfo)(TrovelScoreInfo* info, int32_t* ready);
    /* show true: a new hand clears the prop display; false: a settlement was shown. */
    TrovelStatus (*InitShowNext)(int32_t show);
    /* which 1: the chests open (show true) or their result ends (show false). */
    TrovelStatus (*ShowGif)(int16_t which, int32_t show);
    /* A player at view side `side` (0 the own seat) with the seat bit `seat`. *accepted false:
     * the plug-in refuses the player and is unloaded. */
    TrovelStatus (*SetUserinfo)(const char* nickName, const char* account, int16_t seat,
                                int16_t side, int32_t hasCredit, uint8_t sex, const char* title,
                                const char* figureCode, int32_t* accepted);
    /* The player of a view side left. */
    TrovelStatus (*ClearUser)(int16_t side, int32_t* done);
    /* Starts again from the named configuration file. */
    TrovelStatus (*Ainit)(const char* file, int32_t* done);
    /* kind 1: the action sound's switch in *flag; kind 2: *flag true when the side's video
     * panel shows no live video; kind 3: *flag true when the connection is up again, false when
     * it was lost. `side` is -1 for the kinds that name none. */
    TrovelStatus (*rec_state)(int32_t kind, int16_t* flag, int16_t side);
    /* A function key 112-117 (F1-F6); the client goes on with the code the plug-in leaves. */
    TrovelStatus (*SetKeyDown)(int16_t* keyCode);
    /* 0: the bank was clicked; 2: a window of the table opens over the bank. */
    TrovelStatus (*setbankstate)(int32_t state);
    /* The main window was restored. */
    TrovelStatus (*FixBuffPos)(void);
    /* The plug-in's pop-up over the player of a view side: *shown true when it is open. */
    TrovelStatus (*ShowWqVideo)(int16_t side, int32_t show, int32_t reserved, int32_t* shown);
    /* The player is about to leave the table. */
    TrovelStatus (*UpdataMyProp)(int32_t flag);
    /* The client stops using the plug-in for this table; *flag 1 when the window unloads. */
    TrovelStatus (*InitExit)(int16_t* flag);

    /* Ends the plug-in object; the library is unloaded next. */
    TrovelStatus (*close)(void);
} TrovelTable;

typedef const TrovelTable* (*TrovelEntryFunction)(void);

#ifdef __cplusplus
}
#endif

#endif /* TABLECLIENT_PROPS_PLUGIN_ABI_H */
