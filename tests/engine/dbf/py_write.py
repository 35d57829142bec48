#!/usr/bin/python3
# Writes one table per header version python3-dbf can make, all with the same
# rows, for the reader test: OUTDIR/py_db3.dbf (0x83 + .dbt), py_fp.dbf
# (0xF5 + .fpt), py_vfp.dbf (0x30 + .fpt, with I Y T B fields).
import datetime
import sys

import dbf

out = sys.argv[1]
memo_long = "긴 메모 " * 150 + "끝"
rows = [
    dict(name="가나다라마바사아자차", amt=12.5, d=datetime.date(2024, 3, 7), ok=True, memo=memo_long),
    dict(name="ABC", amt=-0.25, d=None, ok=False, memo=""),
    dict(name="똠방각하", amt=999999.99, d=datetime.date(1999, 12, 31), ok=True, memo="짧은 메모"),
]
for kind in ("db3", "fp", "vfp"):
    spec = "name C(20); amt N(10,2); d D; ok L; memo M"
    if kind == "vfp":
        spec += "; i I; y Y; ts T; b B; 법인코드 C(3)"
    t = dbf.Table(f"{out}/py_{kind}", spec, dbf_type=kind, codepage="cp949")
    t.open(dbf.READ_WRITE)
    for n, r in enumerate(rows):
        r = dict(r)
        if kind == "vfp":
            r.update(i=-5 + n, y=12.3456 + n, ts=datetime.datetime(2024, 3, 7, 9, 30, 15 + n), b=1.25 * (n + 1))
            r["법인코드"] = "%03d" % n
        t.append(r)
    # The second row is marked deleted in every table.
    with t[1] as rec:
        dbf.delete(rec)
    t.close()
