#pragma once
// The result history file info.wq in the program folder: one section per settled hand
// ("juNum:" and the hand number) holding the result board as it was shown, so that any hand
// played at this table can be shown again.
#include <cstddef>
#include <cstdint>
#include <string>

struct Client;

// The most the history may hold: a thousand hands take about 6 MB. A larger file is no history
// of this table and is taken as absent (the next hand stored starts it afresh); so is anything
// but a regular file, and a folder in its place stays there and takes no hand.
constexpr size_t kLargestHistoryFile = size_t{16} << 20;

// The picture number of a seat's head from its index as text: the index's head among the
// twenty, the first for an index that is no number or none of them.
int16_t HeadPicture(const Client& c, const std::string& index);

// Stores the result board as hand n at the end of the hand: the seats' names and heads, the rows
// of every result list and the colours of the first four. The section is written whole in one
// replacement of the file; a write that fails leaves the file as it was, says why in the trace
// and is tried again at the end of the next hand, with every other ini write that failed.
void SaveRoundRecord(Client& c, int16_t n);
// Deletes the result history of the table, and forgets the hands waiting to be written into it.
void DeleteResultHistory(Client& c);
// Fills the result board with hand n (counted from 1) of the history: names, heads, the rows
// of every result list and the colours of the first four. n below 1 does nothing; a value that
// cannot be read is skipped.
void LoadRoundRecord(Client& c, int16_t n);
