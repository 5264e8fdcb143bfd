#!/usr/bin/env python3
"""The layering check finds what it is for: an include up a floor, two
folders that include each other, and the core reaching for the screen."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402


def tree(files):
    root = tempfile.mkdtemp()
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
    return root


class CheckLayers(unittest.TestCase):
    def faults(self, files):
        return check_layers.check(tree(files))[1]

    def test_downward_includes_pass(self):
        self.assertEqual(self.faults({
            "ui/window.h": '#include "gfx/canvas.h"\n',
            "gfx/canvas.h": '#include "system/events.h"\n',
            "system/events.h": "",
            "sim/model.h": '#include "store/store.h"\n#include "base/random.h"\n',
            "store/store.h": "",
            "base/random.h": "",
        }), [])

    def test_an_include_up_a_floor_fails(self):
        faults = self.faults({
            "gfx/draw.cpp": '#include "ui/window.h"\n',
            "ui/window.h": "",
        })
        self.assertTrue(any("gfx includes ui, a higher floor" in f for f in faults), faults)

    def test_siblings_on_one_floor_stay_apart(self):
        faults = self.faults({
            "plan/reports.cpp": '#include "record/recorder.h"\n',
            "record/recorder.h": "",
        })
        self.assertTrue(any("same floor" in f for f in faults), faults)

    def test_folders_that_include_each_other_fail(self):
        faults = self.faults({
            "units/blenders.cpp": '#include "sim/model.h"\n',
            "sim/model.h": '#include "units/unit_io.h"\n',
            "units/unit_io.h": "",
        })
        self.assertTrue(any("include each other" in f for f in faults), faults)

    def test_the_core_may_not_reach_the_screen_or_the_machine(self):
        faults = self.faults({
            "store/store.cpp": '#include "host/host.h"\n',
            "host/host.h": "",
        })
        self.assertTrue(any("simulation core (store) includes host" in f for f in faults), faults)

    def test_the_planner_stands_above_the_process_models(self):
        self.assertEqual(self.faults({
            "planner/plan_advisor.cpp": '#include "units/unit_io.h"\n#include "base/linear_program.h"\n',
            "units/unit_io.h": "",
            "base/linear_program.h": "",
        }), [])
        faults = self.faults({
            "units/conversion.cpp": '#include "planner/plan_advisor.h"\n',
            "planner/plan_advisor.h": "",
        })
        self.assertTrue(any("units includes planner, a higher floor" in f for f in faults), faults)

    def test_a_folder_without_a_floor_fails(self):
        faults = self.faults({
            "newfolder/x.cpp": '#include "sim/model.h"\n',
            "sim/model.h": "",
        })
        self.assertTrue(any("has no floor" in f for f in faults), faults)


if __name__ == "__main__":
    unittest.main()
