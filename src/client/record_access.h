#pragma once
// Who may write each record of the client object. The build sees every record writable. The
// record-writer check (tools/record-writers.py, run by tools/layout-check.sh) compiles each
// source of src/ once more, syntax only, with TC_RECORD_CHECK and the macro of the source's
// folder (TC_FOLDER_table, ...): the client object then holds every other folder's record as
// const, so that an assignment, an increment, a mutating call, a non-const alias or a pass by
// non-const reference outside the owner does not compile. The other folders write a record
// through the named procedures of its owner.

#if defined(TC_RECORD_CHECK) && !defined(TC_FOLDER_connection)
#define TC_CONNECTION_RECORD const
#else
#define TC_CONNECTION_RECORD
#endif

#if defined(TC_RECORD_CHECK) && !defined(TC_FOLDER_window)
#define TC_WINDOW_RECORD const
#else
#define TC_WINDOW_RECORD
#endif

#if defined(TC_RECORD_CHECK) && !defined(TC_FOLDER_table)
#define TC_TABLE_RECORD const
#else
#define TC_TABLE_RECORD
#endif

#if defined(TC_RECORD_CHECK) && !defined(TC_FOLDER_dispatch)
#define TC_DISPATCH_RECORD const
#else
#define TC_DISPATCH_RECORD
#endif

#if defined(TC_RECORD_CHECK) && !defined(TC_FOLDER_settlement)
#define TC_SETTLEMENT_RECORD const
#else
#define TC_SETTLEMENT_RECORD
#endif

#if defined(TC_RECORD_CHECK) && !defined(TC_FOLDER_restore)
#define TC_RESTORE_RECORD const
#else
#define TC_RESTORE_RECORD
#endif

#if defined(TC_RECORD_CHECK) && !defined(TC_FOLDER_chat)
#define TC_CHAT_RECORD const
#else
#define TC_CHAT_RECORD
#endif

#if defined(TC_RECORD_CHECK) && !defined(TC_FOLDER_session)
#define TC_SESSION_RECORD const
#else
#define TC_SESSION_RECORD
#endif

#if defined(TC_RECORD_CHECK) && !defined(TC_FOLDER_commands)
#define TC_COMMANDS_RECORD const
#else
#define TC_COMMANDS_RECORD
#endif
