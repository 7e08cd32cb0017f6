#include "connection/lifecycle.h"

#include "client/client.h"

// Resizing and shut-down come with the connection lifecycle; closing the window ends the
// program.
void Form_Resize(Client&) {}
void Form_Unload(Client& c) {
    EndProgram(c, "window closed");
}
