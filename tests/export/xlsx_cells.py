"""Prints every sheet and cell of a workbook as openpyxl reads it, one line
per cell: sheet, cell, value type, value, number format; and per sheet its
frozen cell. Formulas are printed with the value the writer stored. Names
after the file pick the sheets to print (all when none). A text cell is
text whatever it starts with."""
import sys

import openpyxl

path = sys.argv[1]
wanted = set(sys.argv[2:])
formulas = openpyxl.load_workbook(path)
values = openpyxl.load_workbook(path, data_only=True)
for sheet in formulas.worksheets:
    if wanted and sheet.title not in wanted:
        continue
    print(f"sheet\t{sheet.title}\t{sheet.freeze_panes}")
    cached = values[sheet.title]
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None or cell.value == "":
                continue
            value = cell.value
            if hasattr(value, "strftime"):
                kind, text = "date", value.strftime("%Y-%m-%d %H:%M:%S")
            elif cell.data_type == "f":
                kind, text = "formula", value + "\t" + repr(cached[cell.coordinate].value)
            elif isinstance(value, (int, float)):
                kind, text = "number", repr(value)
            else:
                kind, text = "text", value
            bold = "bold" if cell.font.b else "plain"
            print(f"{sheet.title}\t{cell.coordinate}\t{kind}\t{text}\t{cell.number_format}\t{bold}")
