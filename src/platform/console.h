#pragma once
// The console that the program's messages go to.

namespace tvdispo {

// Sets the console up for the run: on a system whose console has a code page
// of its own, the program's UTF-8 lines are shown as UTF-8. A program that
// was started with a console window of its own (by a double click, no shell
// behind it) keeps that window open at its normal end with "Press Enter to
// close" until a line is read, so that its messages can be read (after any
// end but a stop: success, refusal, error, a fault that ends it); started from
// a shell, or with standard input not a console, it ends at once. A standard
// stream that was closed is opened on the null device, so that no file the
// run opens takes its place (on Windows the C runtime itself keeps the three
// descriptors of a process started without standard handles, with no handle
// behind them, and writes to them fail quietly). Call once, first thing in
// main.
void console_start();

}  // namespace tvdispo
