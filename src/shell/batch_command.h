// The batch run's command line: the refinery without any screen.
#pragma once

namespace bh {

// `barrelhaven --batch [--scenario FILE] [--days D | --steps N]
//  [--speed normal|ultra|fast|slow] [--save FILE] [--report] [--json]
//  [--history FILE.csv]`: argv
// holds the arguments after "--batch". Loads the scenario (the default
// refinery when none is named), runs N simulation steps exactly as the game's
// clock would while the player does nothing (D days are D × 86400 / seconds
// per step steps, rounded down; no steps without either), saves the scenario
// when asked, and prints the simulated time, every tank's level, capacity and
// status and every unit's throughput, then every evaluation report and budget
// (each title and its lines as its window shows them), as plain text
// (--report) and/or as one JSON document (--json, the reports' figures under
// "reports"). --history writes the hourly samples the run took, as the
// Trends window plots them, to a CSV file. A scenario saved with its history
// carries on from the date it was saved at. With --advise (first) it runs no
// steps: it solves the operating plan of the loaded scenario, prints it (text,
// or one JSON document with --json) and with --save writes the scenario with
// the plan applied. Answers the exit status: 0 done, 2 a file could not
// be loaded or saved (one line on stderr naming the file and the reason) or
// the options were not understood, 3 the advisor has no plan (its reason on
// stderr: no solver in this build, or a program it refuses).
int run_batch(int argc, char** argv);

}  // namespace bh
