#!/usr/bin/python3
# The same work with python3-dbf, for a reference: open + filtered scan + sum
# of the day file, and 10,000 appends to a new table. Prints JSON timings (ms).
import json
import sys
import time

import dbf

day, new = sys.argv[1], sys.argv[2]
t0 = time.perf_counter()
t = dbf.Table(day, codepage="cp949")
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
scan_ms = (time.perf_counter() - t0) * 1000

t0 = time.perf_counter()
a = dbf.Table(new, "code N(2,0); car_no C(10); lube N(7,2); hon N(1,0); bhap C(85)", dbf_type="vfp", codepage="cp949")
a.open(dbf.READ_WRITE)
for i in range(10000):
    a.append(dict(code=i % 99, car_no="12가%04d" % (i % 10000), lube=12.5 + i % 7, hon=i % 3, bhap="가" * 40))
a.close()
append_ms = (time.perf_counter() - t0) * 1000
print(json.dumps({"scan_ms": scan_ms, "rows": n, "sum": total, "append_ms": append_ms}))
