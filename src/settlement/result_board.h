#pragma once
// The result board's handlers (ScoreForm, score_form.h) and their binding. They are defined
// with the board, score_form.cpp.

struct Client;

namespace Score {
void Form_Load(Client& c);
void Form_MouseDown(Client& c, int button);
void Image1_Click(Client& c, int index);
}  // namespace Score

// Binds the result board's handlers.

void BindScoreEvents(Client& c);
