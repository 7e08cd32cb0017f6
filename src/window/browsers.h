#pragma once
// The two embedded browsers of the table (the small page framed by the bird, and the page of
// the random seat change) and the seat-change caption's cycle.
#include <string>

struct Client;

void WebBrowser1_DownloadComplete(Client& c);
void WebBrowser2_DownloadComplete(Client& c);
void WebBrowser1_DocumentComplete(Client& c, const std::string& url);
void WebBrowser1_NavigateError(Client& c);
void WebBrowser2_NavigateError(Client& c);
// The pages' context-menu events: no menu opens.
bool M_Dom1_oncontextmenu(Client& c);
bool M_Dom2_oncontextmenu(Client& c);
// The small page may show again after a failed navigation.
void ClearBrowser1Error(Client& c);
// The address of the page the seat-change show opens.
void SetSeatChangePage(Client& c, const std::string& url);
// The seat-change show at start-up: not shown, nothing pending, its turning captions.
void InitSeatChangeShow(Client& c);
// The seat-change show: the turning caption and the seat-change page.
void ShowSeatChange(Client& c);
// The random seat change is due once the player is ready.
void AwaitSeatChange(Client& c);
// The random seat change once the player is ready: the seats are assigned anew by the server
// (the caller withdraws the seat bits); meanwhile the show runs.
void StartSeatChangeShow(Client& c);
// The seat-change show and its advertisement hidden, none pending; its timer is left as it is.
void HideSeatChangeShow(Client& c);
// A show that runs or is pending ends: caption, picture and timer.
void EndSeatChangeShow(Client& c);
void TimerShuffle_Timer(Client& c);

void BindBrowserEvents(Client& c);
