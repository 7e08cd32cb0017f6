#pragma once
// The signal by which the system tells a process that a child of it has ended (SIGCHLD). A
// launcher may leave it ignored, to spare itself zombies, and the programs it starts inherit
// that: the system then reaps every child of theirs at its end, and no wait sees the child end.

namespace plat {

// Takes the signal back to the system's default for the rest of the process, so that a child
// that ends waits to be waited for. Called once, first thing, by a program that starts children
// and waits for them.
void LetChildrenBeWaitedFor();

}  // namespace plat
