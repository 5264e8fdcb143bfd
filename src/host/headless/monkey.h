// Random but plausible player input for soak runs (--monkey N).
//
// The monkey feeds a headless host: whenever the host's script runs out it
// queues the next input (moves, presses, releases, clicks and drags anywhere on
// the screen, menu keys, Alt keys, Esc, F10, Tab, Enter, digits, letters and
// the other editing keys) with a few ticks between. After its N events it
// presses Ctrl-X, so the run ends as Quit does. It never types a path
// separator, so whatever it saves stays in the current directory.
#pragma once

#include <cstdint>

namespace bh {

class HeadlessHost;

class Monkey {
   public:
    Monkey(std::uint64_t events, std::uint32_t seed);

    // Queues the next input on `h` (called when its script is empty).
    void refill(HeadlessHost& h);

    std::uint64_t fed() const { return fed_; }
    bool done() const { return fed_ >= events_; }
    // Whether the program has ignored Ctrl-X for so long that it hangs.
    bool stuck() const { return quit_tries_ > 50; }

   private:
    std::uint32_t next();
    std::uint32_t below(std::uint32_t n) { return next() % n; }
    void mouse(HeadlessHost& h, int condition);
    void key(HeadlessHost& h, std::uint16_t code);
    void random_point(HeadlessHost& h);
    void gap(HeadlessHost& h);

    std::uint64_t events_;
    std::uint64_t fed_ = 0;
    std::uint64_t state_;
    int x_ = 320, y_ = 240, buttons_ = 0;
    int quit_tries_ = 0;
};

}  // namespace bh
