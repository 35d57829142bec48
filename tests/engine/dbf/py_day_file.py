#!/usr/bin/python3
# Writes a day file as the shipping PC's own tools do: a dBase III table
# with CP949 text. argv: OUT (path without extension), the field spec
# ("CONO N(4,0); SAHO C(30); ..."), the rows as a JSON list of objects
# (keys as the field names; dates as "yyyy-mm-dd").
import datetime
import json
import sys

import dbf

out, spec, rows = sys.argv[1], sys.argv[2], json.loads(sys.argv[3])
t = dbf.Table(out, spec, dbf_type="db3", codepage="cp949")
t.open(dbf.READ_WRITE)
for r in rows:
    rec = {}
    for k, v in r.items():
        if isinstance(v, str) and len(v) == 10 and v[4] == "-" and v[7] == "-":
            v = datetime.date.fromisoformat(v)
        rec[k.lower()] = v
    t.append(rec)
t.close()
