// Scenario files: the store written out whole.
//
// A file is "OBJDAT", the root's 80-byte summary, then the store's bytes with
// every reference turned into the id of the object it names. Loading checks
// the whole image before anything changes, so a damaged file is refused with
// the store left as it was. Saving writes a temporary file and renames it over
// the old one, so a failed save never leaves half a scenario behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "store/store.h"

namespace bh {

inline constexpr const char* SCENARIO_MAGIC = "OBJDAT";
inline constexpr std::uint32_t SCENARIO_MAGIC_SIZE = 6;
inline constexpr std::uint32_t SCENARIO_SUMMARY_SIZE = 80;
inline constexpr std::uint32_t SCENARIO_IMAGE_OFFSET = 86;
inline constexpr const char* DEFAULT_SCENARIO_FILE = "barhav.dat";

inline constexpr const char* DAMAGED_SCENARIO_FILE = "barhav.bad";

// What became of a start-up scenario that was there but could not be loaded.
struct StartupScenarioProblem {
    std::string reason;   // why it was refused; empty when all went well
    std::string kept_as;  // the name it now has; empty when it could not be moved
    std::string history_kept_as;  // where its history went; empty when it had none
    // The scenario loaded but its history was refused: the player's message
    // (see history_load_beside); empty when the history loaded or was missing.
    std::string history;
};

// Allocates the store's block (checks first that `free_memory`, the bytes the
// machine has free, holds it: assertion 1000), then loads "barhav.dat" or,
// when that is missing or unusable, builds a new scenario. A "barhav.dat" that
// is there but cannot be loaded is moved aside to "barhav.bad" (or the first
// free "barhavN.bad") before anything can be saved over it, and the answer
// says so; a missing one is no problem.
StartupScenarioProblem store_init(std::size_t free_memory = STORE_SIZE);

// Writes the whole store to `name`. A failure stops the program with
// "Error in obj_save filename=%s\n" (cannot create) or
// "Write error in obj_save filename=%s\n" (short write).
void obj_save(const char* name);
// The same without stopping: false and a reason when the file could not be
// written (the old file, if any, is then unchanged). The history goes beside
// it as one save (see scenario_write_pair); `history_problem`, when given,
// says why the history could not be written, and stays empty when it was.
bool obj_save_checked(const char* name, std::string* reason,
                      std::string* history_problem = nullptr);

// Writes the scenario file `bytes` to `name` with the running history beside
// it, as one save: the history, which holds the checksum of `bytes`, is put
// in place first, then the scenario. A failed scenario write leaves both old
// files as they were; a failed history write is told (once) and leaves the
// scenario written. Reasons as obj_save_checked's.
bool scenario_write_pair(const std::string& name, const std::string& bytes, std::string* reason,
                         std::string* history_problem = nullptr);

// Loads `name` into the store: 1 when loaded (and the root set), 0 otherwise.
// A file that cannot be opened, is not a scenario or is damaged in any way is
// refused and the store is left exactly as it was. A loaded scenario takes
// the history beside it only when it was saved with it (history_load_beside;
// a refused one leaves its message for history_take_load_problem).
int obj_load(const char* name);
// The same, with the reason for a refusal.
int obj_load_checked(const char* name, std::string* reason);

// Checks a store image as read from a file (ids in place of references).
// Empty when it is sound, else the reason it is not.
std::string scenario_image_check(std::span<const std::uint8_t> image);

// Converts every reference field of every object of the live store
// (direction 0: to ids, 1: to handles).
void store_convert(int direction);
// Converts one object (its data handle) according to its type.
void convert_object(std::uint32_t data_off, int direction);
// Converts one 4-byte reference field at `field_off` in the store.
void convert_ref(std::uint32_t field_off, int direction);

// The file bytes the store would be saved as.
std::string scenario_bytes();

}  // namespace bh
