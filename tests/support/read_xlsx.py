#!/usr/bin/python3
# Prints what a spreadsheet holds, one fact a line, for the tests to compare:
#   sheet NAME / freeze CELL / filter RANGE / width COLUMN WIDTH
#   cell REF KIND VALUE FORMAT BOLD   (KIND: s text, n number, d date)
import datetime
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
for ws in book.worksheets:
    print("sheet\t%s" % ws.title)
    print("freeze\t%s" % (ws.freeze_panes or ""))
    print("filter\t%s" % (ws.auto_filter.ref or ""))
    for letter, dim in sorted(ws.column_dimensions.items()):
        if dim.width:
            print("width\t%s\t%g" % (letter, dim.width))
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            if isinstance(c.value, datetime.datetime):
                kind, value = "d", c.value.date().isoformat()
            elif isinstance(c.value, (int, float)):
                kind, value = "n", repr(c.value)
            else:
                kind, value = "s", c.value.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r")
            print("cell\t%s\t%s\t%s\t%s\t%d" % (c.coordinate, kind, value, c.number_format,
                                              1 if c.font and c.font.b else 0))
