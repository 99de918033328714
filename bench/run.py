"""Benchmark of both parsers on deterministic synthetic inputs.

Prints, per format: parse() throughput (median of several runs), peak memory
of a parse against the input size, and the rate of walking every message's
and signal's attributes from Python.

    python3 bench/run.py                 # 50 MB DBC, 20 MB NCF
    python3 bench/run.py --dbc-mb 1 --ncf-mb 1 --runs 3
"""

import argparse
import gc
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate  # noqa: E402


def median_time(fn, runs):
    times = []
    for _ in range(runs):
        gc.collect()
        start = time.perf_counter()
        result = fn()
        times.append(time.perf_counter() - start)
        del result  # freeing the document is not part of the parse
    return statistics.median(times)


def parse_dbc(path):
    import canbus_native

    p = canbus_native.DbcParser(path)
    return p.parse(), p.get_diagnostics()


def parse_ncf(path):
    import linbus_native

    p = linbus_native.NcfParser(path)
    return p.parse(), p.get_diagnostics()


def walk_dbc(doc):
    signals = 0
    for m in doc.messages:
        m.id, m.name, m.size, m.transmitter
        for s in m.signals:
            (s.name, s.multiplexer_indicator, s.start_bit, s.size, s.byte_order, s.sign, s.factor,
             s.offset, s.minimum, s.maximum, s.unit, s.receivers)
            signals += 1
    return signals


def walk_ncf(doc):
    signals = 0
    for node in doc.nodes:
        node.name, node.general.supplier_id, node.diagnostic.nad_lhs
        for frame in node.frames:
            frame.kind, frame.name, frame.properties.length
            for s in frame.signals:
                p = s.properties
                s.name, p.size, p.offset, p.encoding_name, p.init_value.scalar
                signals += 1
    return signals


# VmHWM belongs to the process image (ru_maxrss would carry the parent's peak
# across exec).
PEAK_SCRIPT = """
import json, sys
def hwm_kb():
    with open("/proc/self/status") as f:
        return next(int(line.split()[1]) for line in f if line.startswith("VmHWM:"))
kind, path = sys.argv[1], sys.argv[2]
mod = __import__("canbus_native" if kind == "dbc" else "linbus_native")
cls = mod.DbcParser if kind == "dbc" else mod.NcfParser
before = hwm_kb()
p = cls(path)
doc = p.parse()
print(json.dumps({"before_kb": before, "after_kb": hwm_kb()}))
"""


def peak_memory(kind, path):
    # A fresh process, so the peak belongs to this one parse alone.
    out = subprocess.run([sys.executable, "-c", PEAK_SCRIPT, kind, path], check=True, capture_output=True,
                         text=True).stdout
    r = json.loads(out)
    return (r["after_kb"] - r["before_kb"]) * 1024


def report(kind, text, path, runs, parse, walk):
    mb = len(text) / 1e6
    seconds = median_time(lambda: parse(path), runs)
    print(f"{kind}: input {mb:.1f} MB")
    print(f"  parse(): median {seconds * 1000:.1f} ms over {runs} runs = {mb / seconds:.0f} MB/s")
    peak = peak_memory(kind, path)
    print(f"  peak memory of one parse: {peak / 1e6:.1f} MB = {peak / len(text):.2f} x input")
    doc, _ = parse(path)
    start = time.perf_counter()
    signals = walk(doc)
    walked = time.perf_counter() - start
    print(f"  walk: {signals} signals in {walked * 1000:.1f} ms = {signals / walked / 1e6:.2f} M signals/s")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--dbc-mb", type=float, default=50)
    ap.add_argument("--ncf-mb", type=float, default=20)
    ap.add_argument("--runs", type=int, default=5)
    args = ap.parse_args()

    with tempfile.TemporaryDirectory() as tmp:
        dbc = generate.dbc_text(args.dbc_mb)
        dbc_path = os.path.join(tmp, "bench.dbc")
        with open(dbc_path, "wb") as f:
            f.write(dbc)
        report("dbc", dbc, dbc_path, args.runs, parse_dbc, walk_dbc)

        ncf = generate.ncf_text(args.ncf_mb)
        ncf_path = os.path.join(tmp, "bench.ncf")
        with open(ncf_path, "wb") as f:
            f.write(ncf)
        report("ncf", ncf, ncf_path, args.runs, parse_ncf, walk_ncf)


if __name__ == "__main__":
    main()
