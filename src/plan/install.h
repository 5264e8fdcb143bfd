// The planning screens' part of start-up: the Operating Plan and Evaluation
// menus' windows (planning screens, reports, budgets, Trends, the advisor)
// into the menu hooks, and what they follow of the plant into the unit
// window's and the model's hooks.
#pragma once

namespace bh {

void plan_install();

}  // namespace bh
