#!/usr/bin/python3
# The same work with python3-dbf, for a reference. Prints JSON timings (ms).
#   bench_py.py scan TABLE     open + filtered scan + sum, as the day totals do it
#   bench_py.py append NEW     10,000 appends to a new table
import json
import sys
import time

import dbf


def peak_kib():
    # VmHWM: this process's own peak (getrusage would count the parent's
    # peak from before the exec).
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


mode, path = sys.argv[1], sys.argv[2]
t0 = time.perf_counter()
if mode == "scan":
    t = dbf.Table(path, codepage="cp949")
    t.open(dbf.READ_ONLY)
    total = 0.0
    n = 0
    for rec in t:
        if dbf.is_deleted(rec):
            continue
        code = rec["법인코드"] if "법인코드" in t.field_names else rec[t.field_names[8]]
        if (code.strip() in ("001", "")) and rec["hon"] == 0 and rec["chek"] != 1:
            total += float(rec["lube"])
            n += 1
    t.close()
    print(json.dumps({"ms": (time.perf_counter() - t0) * 1000, "rows": n, "sum": total, "peak_kib": peak_kib()}))
else:
    a = dbf.Table(path, "code N(2,0); car_no C(10); lube N(7,2); hon N(1,0); bhap C(85)", dbf_type="vfp", codepage="cp949")
    a.open(dbf.READ_WRITE)
    for i in range(10000):
        a.append(dict(code=i % 99, car_no="12가%04d" % (i % 10000), lube=12.5 + i % 7, hon=i % 3, bhap="가" * 40))
    a.close()
    print(json.dumps({"ms": (time.perf_counter() - t0) * 1000}))
