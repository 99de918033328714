"""One sample document per module that makes an object of every class and
enumeration of the module, diagnostics included (each ends in a stray
token), for the tests that go over every class."""

import os

from dbc_text import DATABASE

STEP_MOTOR_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "step_motor.ncf")

with open(STEP_MOTOR_PATH, encoding="latin-1") as _f:
    STEP_MOTOR = _f.read()

# Module name: (parser class, text).
SAMPLES = {"canbus_native": ("DbcParser", DATABASE + "x"), "linbus_native": ("NcfParser", STEP_MOTOR + "x")}
