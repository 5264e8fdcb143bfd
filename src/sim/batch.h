// Running the refinery without a screen.
#pragma once

namespace bh {

// `barrelhaven --batch [--scenario FILE] [--save FILE]`: argv holds the
// arguments after "--batch". Loads the scenario (the default refinery when
// none is named), saves it when asked, and answers the exit status: 0 done,
// 2 a file could not be loaded or saved (one line on stderr naming the file
// and the reason) or the options were not understood.
int run_batch(int argc, char** argv);

}  // namespace bh
