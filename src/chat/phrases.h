#pragma once
// The quick phrases of the quick-phrase window, read from chat.ini in the program folder:
// section Phrase1 the text phrases, Phrase2 the voice phrases, each with its count in key num
// and the phrases in keys 1 to num. A phrase's number is its place in its list, from 1.
#include <string>
#include <vector>

class IniSection;
struct Client;

// The count of a section's num value: its leading number rounded half to even; 0 when it is
// missing, no number, or no 16-bit number.
int PhraseCount(const std::string& num);
// The phrases of one section in list order, a missing key an empty phrase.
std::vector<std::string> PhraseList(const IniSection& section);
// Fills List1 and List2 from chat.ini; without the file both stay empty.
void LoadPhraseLists(Client& c);
// Item `index` (from 0) of the voice phrases (voice true) or the text phrases; "" when there is
// no such item. The quick-phrase window is loaded, hidden, when it was not yet.
std::string PhraseText(Client& c, bool voice, int index);
