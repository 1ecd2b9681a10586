#!/usr/bin/env python3
"""Writes the seed corpus of the host-call fuzz target (corpus/host_calls/): short command sequences
in the target's input encoding (see HostCalls_fuzz.cpp), each a typical or awkward host session."""
import os
import struct

SPECIAL = {"0": 0, "1": 2, "0.5": 4, "2": 10, "1e10": 12, "max": 15, "inf": 17, "-inf": 18, "nan": 19}
RATES = {44100: 0, 48000: 1, 96000: 3, 192000: 5, 8000: 10}


def u8(v):
    return bytes([v & 0xFF])


def u16(v):
    return struct.pack("<H", v)


def special(name):  # takeFloat: a value of the awkward table
    return u8(0) + u8(SPECIAL[name])


def plain(x):  # takeFloat: 0..1 in steps of 1/65535
    return u8(1) + u16(round(x * 65535))


def index(i):  # takeIndex: -1..count (i + 1 chosen)
    return u8(2) + u8(i + 1)


def start(rate=44100):
    return u8(1) + u8(RATES[rate])


def set_param(i, value):
    return u8(0) + index(i) + value


def process(frames, fill, right=None):  # the right channel's fill is the left one's unless given
    count = u8(0) + u16(frames) if frames > 255 else u8(1) + u8(frames)
    return u8(2) + count + u8(3) + fill + (fill if right is None else right)


def sine(amplitude):
    return u8(3) + amplitude + u8(50)


def noise(amplitude):
    return u8(4) + amplitude + struct.pack("<I", 12345)


def events(messages):
    out = u8(4) + u8(len(messages))
    for status, data1, data2 in messages:
        out += u8(1) + u8(0) + u8(0) + u8(status) + u8(0) + u8(data1) + u8(data2)
    return out + u8(1)


def program(p):
    return u8(5) + index(p)


def mains(on):
    return u8(12) + u8(1) + u8(1 if on else 0)


def rate(hz):
    return u8(10) + u8(1) + u8(RATES[hz])


def raw_rate(hz):  # setSampleRate with a float outside the table of usual rates
    return u8(10) + u8(0) + u8(2) + struct.pack("<f", hz)


def other_instance(rate_index):  # a second instance comes (at a rate of the table) or goes
    return u8(20) + u8(1) + u8(rate_index) + index(21) + plain(0.3)


def automate(value, step):
    return u8(19) + value + step


LONG_NAME = b"A name much longer than a program name field"

SEEDS = {
    "play_a_block": start() + process(512, sine(plain(0.5))),
    "every_engine_type": start() + b"".join(
        set_param(12, plain(t / 7)) + set_param(16, plain(t / 7)) + set_param(20, plain(t / 7)) +
        process(300, noise(plain(1.0))) for t in range(8)),
    "degrade_knobs_out_of_range": start() + set_param(16, plain(6 / 7)) + set_param(14, special("1e10")) +
        set_param(15, special("nan")) + set_param(13, special("-inf")) + process(256, sine(plain(0.9))),
    "ringmod_knobs_out_of_range": start() + set_param(20, special("1")) + set_param(17, special("max")) +
        set_param(18, special("inf")) + set_param(19, special("nan")) + process(256, sine(plain(0.9))),
    "non_finite_input_then_silence": start() + process(128, u8(1) + special("nan"), u8(1) + special("inf")) +
        process(2048, u8(0)),
    "huge_input": start() + process(1024, sine(special("max"))),
    "midi_controllers": start() + events([(0xB0, 21, 127), (0xB5, 22, 0), (0xB0, 64, 64), (0x90, 60, 100),
                                          (0xBF, 30, 200)]) + process(256, sine(plain(0.5))),
    "program_walk": start() + b"".join(program(p) + process(64, sine(plain(0.7))) for p in (0, 40, 63, 64, -1)),
    "suspend_rate_change_resume": start() + process(100, sine(plain(0.5))) + mains(False) + rate(96000) +
        mains(True) + process(1000, sine(plain(0.5))) + mains(False) + rate(8000) + mains(True) +
        process(333, noise(plain(0.5))),
    "automate_everything_out_of_range": start() + automate(special("2"), special("1e10")) +
        process(200, noise(plain(1.0))) + automate(special("nan"), special("0")) + process(200, noise(plain(1.0))),
    "texts_and_names": start() + u8(14) + u8(7) + u8(8) + u8(0) + index(63) + u8(9) + u8(1) + index(25) +
        u8(6) + u8(len(LONG_NAME)) + LONG_NAME + u8(1),
    "process_before_resume": u8(0) + process(64, sine(plain(0.5))),
    "second_instance_at_another_rate": start() + process(100, sine(plain(0.5))) + other_instance(10) +
        set_param(20, special("1")) + set_param(18, plain(0.7)) + process(300, sine(plain(0.5))) + u8(20) +
        process(100, sine(plain(0.5))),
    # Reproducers of findings: a knob value that is not a number reaching RingMod's oscillator, an engine
    # type value far outside 0..1, and an oscillator stepping more than its table at a low sample rate.
    "finding_ringmod_knob_not_a_number": start() + set_param(20, special("1")) + set_param(18, special("nan")) +
        process(64, sine(plain(0.5))),
    "finding_engine_type_far_out_of_range": start() + set_param(16, special("1e10")) +
        set_param(12, special("-inf")) + set_param(8, special("1e10")) + process(64, sine(plain(0.5))),
    "finding_oscillator_step_beyond_table": start() + set_param(20, special("1")) + set_param(18, special("1")) +
        raw_rate(100.0) + process(600, sine(plain(0.5))) + raw_rate(1e-40) + process(64, sine(plain(0.5))),
}

if __name__ == "__main__":
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "host_calls")
    os.makedirs(folder, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
