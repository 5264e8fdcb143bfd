/*
 * Runs two hook registrations that fill different slots, so either may go first.
 */
#include "plan/install.h"

#include "plan/planning.h"
#include "plan/reports.h"

namespace bh {

void plan_install() {
    register_planning_screens();
    register_plan_windows();
}

}  // namespace bh
