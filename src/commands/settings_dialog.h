#pragma once
// The settings dialog's handlers (VosSetForm, settings_form.h) and their binding. They are
// defined with the dialog, settings_form.cpp.

struct Client;

namespace VosSet {
void Form_Load(Client& c);
void Command2_Click(Client& c, int index);
void Command1_Click(Client& c, int index);
}  // namespace VosSet

// Binds the settings dialog's handlers.

void BindSettingsEvents(Client& c);
