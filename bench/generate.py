"""Deterministic synthetic inputs for the benchmark.

`dbc_text(mb)` gives a CAN database of about `mb` megabytes with every
statement kind; `ncf_text(mb)` gives a node capability file of node blocks
with frames, signals and encodings. The same size always gives the same bytes.
"""

import random

_UNITS = ["", "km/h", "rpm", "degC", "V", "A", "%", "bar", "Nm", "s"]


def _signal_lines(rng, count, mux):
    lines = []
    bit = 0
    for i in range(count):
        size = rng.choice([1, 2, 4, 8, 12, 16])
        indicator = ""
        if mux and i == 0:
            indicator = " M"
        elif mux and i % 3 == 0:
            indicator = f" m{i % 4}"
        order = rng.choice(["@1+", "@0+", "@1-"])
        factor = rng.choice(["1", "0.1", "0.01", "0.5", "0.03125", "2"])
        offset = rng.choice(["0", "-40", "-100", "0.5"])
        maximum = (1 << size) - 1
        unit = rng.choice(_UNITS)
        receivers = ",".join(f"ECU{rng.randrange(40)}" for _ in range(rng.randrange(1, 4)))
        lines.append(
            f' SG_ Sig{i}_{rng.randrange(10**6)}{indicator} : {bit % 64}|{size}{order} ({factor},{offset}) '
            f'[{offset}|{maximum}] "{unit}" {receivers}'
        )
        bit += size
    return lines


def dbc_text(mb):
    rng = random.Random(1234)
    target = int(mb * 1_000_000)
    out = ['VERSION "bench 1.0"', "", "NS_ :", "    NS_DESC_", "    CM_", "    BA_DEF_", "    BA_", "    VAL_",
           "    SIG_GROUP_", "", "BS_:", "", "BU_: " + " ".join(f"ECU{i}" for i in range(40)), ""]
    for t in range(20):
        pairs = " ".join(f'{v} "State{v}"' for v in range(rng.randrange(2, 8)))
        out.append(f"VAL_TABLE_ Table{t} {pairs} ;")
    out.append("")
    size = sum(len(line) + 1 for line in out)
    msg = 0
    tail = []
    while size < target:
        mid = 0x100 + msg if msg % 5 else 0x80000000 | (0x18F00000 + msg)
        count = rng.randrange(8, 65)
        block = [f"BO_ {mid} Msg{msg}: {rng.choice([8, 8, 8, 64])} ECU{rng.randrange(40)}"]
        block += _signal_lines(rng, count, mux=msg % 7 == 0)
        block.append("")
        mark = len(tail)
        tail.append(f'CM_ BO_ {mid} "Message {msg} carries {count} signals.";')
        tail.append(f'CM_ SG_ {mid} Sig0 "First signal of message {msg}";')
        tail.append(f"BA_ \"GenMsgCycleTime\" BO_ {mid} {rng.choice([10, 20, 50, 100, 1000])};")
        tail.append(f'VAL_ {mid} Sig1 0 "Off" 1 "On" 2 "Error" 3 "SNA" ;')
        if msg % 4 == 0:
            tail.append(f"BO_TX_BU_ {mid} : ECU1,ECU2;")
            tail.append(f"SIG_GROUP_ {mid} Group{msg} 1 : Sig0 Sig1;")
            tail.append(f"SIG_VALTYPE_ {mid} Sig2 : 1;")
        if msg % 7 == 0:
            tail.append(f"SG_MUL_VAL_ {mid} Sig3 Sig0 0-0;")
        out.extend(block)
        size += sum(len(line) + 1 for line in block) + sum(len(line) + 1 for line in tail[mark:])
        msg += 1
    out.append('EV_ EnvSpeed: 0 [0|300] "km/h" 0 1 DUMMY_NODE_VECTOR0 ECU1,ECU2;')
    out.append('BA_DEF_ BO_ "GenMsgCycleTime" INT 0 65535;')
    out.append('BA_DEF_ SG_ "GenSigStartValue" FLOAT -1e9 1e9;')
    out.append('BA_DEF_ "BusType" STRING ;')
    out.append('BA_DEF_ BU_ "NodeLayer" ENUM "App","Gateway","Sensor";')
    out.append('BA_DEF_REL_ BU_SG_REL_ "SigTimeout" INT 0 1000;')
    out.append('BA_DEF_DEF_ "GenMsgCycleTime" 100;')
    out.append('BA_DEF_DEF_ "BusType" "CAN";')
    out.append('BA_DEF_DEF_REL_ "SigTimeout" 0;')
    out.append('BA_ "BusType" "CAN FD";')
    out.append('BA_REL_ "SigTimeout" BU_SG_REL_ ECU1 SG_ 256 Sig0 100;')
    out.extend(tail)
    return ("\n".join(out) + "\n").encode()


def _ncf_node(rng, n, frames):
    lines = [f"node Node{n} {{", "  general {", '    LIN_protocol_version = "2.1";',
             f"    supplier = 0x{rng.randrange(0x7FFF):04X};", f"    function = 0x{rng.randrange(0xFFFF):04X};",
             "    variant = 1;", "    bitrate = automatic min 10 kbps max 20 kbps;",
             "    sends_wake_up_signal = \"yes\";", "    volt_range = 7.0, 18.0;", "    temp_range = -40, 125;",
             "  }", "  diagnostic {", "    NAD = 1 to 16;", "    diagnostic_class = 2;", "    P2_min = 50 ms;",
             "    ST_min = 0 ms;", "    support_sid { 0xB0, 0xB2, 0xB7 };", "  }", "  frames {"]
    encodings = []
    for f in range(frames):
        kind = "publish" if f % 2 == 0 else "subscribe"
        lines += [f"    {kind} Frame{n}_{f} {{", "      length = 8;", "      min_period = 10 ms;",
                  "      max_period = 100 ms;", "      signals {"]
        offset = 0
        for s in range(rng.randrange(4, 12)):
            size = rng.choice([1, 2, 4, 8, 16])
            enc = f"Enc{n}_{f}_{s}"
            init = "{ 0, 0 }" if size == 16 else "0"
            lines.append(f"        Sig{n}_{f}_{s} {{ size = {size}; init_value = {init}; offset = {offset}; {enc}; }}")
            encodings.append(enc)
            offset += size
        lines += ["      }", "    }"]
    lines += ["  }", "  encoding {"]
    for enc in encodings:
        lines += [f"    {enc} {{", '      logical_value, 0, "off";', '      logical_value, 1, "on";',
                  '      physical_value, 2, 250, 0.5, -40, "degC";', "    }"]
    lines += ["  }", "  status_management { response_error = Sig0; fault_state_signals = Sig1, Sig2; }",
              '  free_text { "synthetic node for the benchmark" }', "}"]
    return lines


def ncf_text(mb):
    rng = random.Random(4321)
    target = int(mb * 1_000_000)
    out = ["node_capability_file;", 'LIN_language_version = "2.1";']
    size = sum(len(line) + 1 for line in out)
    n = 0
    while size < target:
        block = _ncf_node(rng, n, rng.randrange(4, 16))
        out.extend(block)
        size += sum(len(line) + 1 for line in block)
        n += 1
    return ("\n".join(out) + "\n").encode()
