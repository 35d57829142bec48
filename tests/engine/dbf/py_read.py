#!/usr/bin/python3
# Reads a table with python3-dbf and prints its records as JSON: a list of
# objects with "_deleted" and every field (dates as yyyy.mm.dd, date-times
# as ISO text, numbers as numbers, texts as they are, blanks included).
import datetime
import decimal
import json
import sys

import dbf

t = dbf.Table(sys.argv[1], codepage="cp949")
t.open(dbf.READ_ONLY)
names = t.field_names
out = []
for rec in t:
    row = {"_deleted": dbf.is_deleted(rec)}
    for n in names:
        v = rec[n]
        if isinstance(v, datetime.datetime):
            v = v.isoformat()
        elif isinstance(v, datetime.date):
            v = v.strftime("%Y.%m.%d")
        elif isinstance(v, decimal.Decimal):
            v = float(v)
        elif v is None:
            v = None
        elif isinstance(v, bool):
            pass
        elif hasattr(v, "__bool__") and type(v).__name__ in ("Logical",):
            v = bool(v)
        elif type(v).__name__ == "Date":
            v = v.strftime("%Y.%m.%d") if v else ""
        row[n] = v
    out.append(row)
t.close()
print(json.dumps({"fields": [str(n) for n in names], "rows": out}, ensure_ascii=False, default=str))
