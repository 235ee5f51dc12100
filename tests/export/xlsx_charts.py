"""Prints the charts of a workbook as its package holds them: per chart the
sheet it stands on and its anchor cell, then its title, axis names, each
plot's kind with its grouping and overlap, and each series' name and the
cells of its categories and values, one line each."""
import posixpath
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {
    "c": "http://schemas.openxmlformats.org/drawingml/2006/chart",
    "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
    "xdr": "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing",
    "m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "rel": "http://schemas.openxmlformats.org/package/2006/relationships",
}
R_ID = "{%s}id" % NS["r"]


def rels(package, part):
    folder, name = posixpath.split(part)
    path = posixpath.join(folder, "_rels", name + ".rels")
    if path not in package.namelist():
        return {}
    root = ET.fromstring(package.read(path))
    return {r.get("Id"): posixpath.normpath(posixpath.join(folder, r.get("Target")))
            for r in root.findall("rel:Relationship", NS)}


def text(element):
    return "".join(t.text or "" for t in element.iter("{%s}t" % NS["a"])) if element is not None else ""


def column_name(index):
    name = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        name = chr(ord("A") + rest) + name
    return name


package = zipfile.ZipFile(sys.argv[1])
workbook = ET.fromstring(package.read("xl/workbook.xml"))
book_rels = rels(package, "xl/workbook.xml")
for sheet in workbook.find("m:sheets", NS):
    sheet_part = book_rels[sheet.get(R_ID)]
    drawing = ET.fromstring(package.read(sheet_part)).find("m:drawing", NS)
    if drawing is None:
        continue
    drawing_part = rels(package, sheet_part)[drawing.get(R_ID)]
    drawing_rels = rels(package, drawing_part)
    for anchor in ET.fromstring(package.read(drawing_part)):
        start = anchor.find("xdr:from", NS)
        cell = column_name(int(start.find("xdr:col", NS).text)) + str(int(start.find("xdr:row", NS).text) + 1)
        ref = anchor.find(".//c:chart", NS)
        chart = ET.fromstring(package.read(drawing_rels[ref.get(R_ID)])).find("c:chart", NS)
        print(f"chart\t{sheet.get('name')}\t{cell}")
        print(f"title\t{text(chart.find('c:title', NS))}")
        plot = chart.find("c:plotArea", NS)
        for axis in list(plot.findall("c:catAx", NS)) + list(plot.findall("c:valAx", NS)):
            print(f"axis\t{axis.tag.split('}')[1]}\t{text(axis.find('c:title', NS))}")
        for group in plot:
            kind = group.tag.split("}")[1]
            if not kind.endswith("Chart"):
                continue
            details = [kind] + [f"{name}={group.find('c:' + name, NS).get('val')}"
                                for name in ("barDir", "grouping", "overlap")
                                if group.find("c:" + name, NS) is not None]
            print("plot\t" + "\t".join(details))
            for series in group.findall("c:ser", NS):
                name = series.find("c:tx/c:v", NS)
                cat = series.find("c:cat//c:f", NS)
                val = series.find("c:val//c:f", NS)
                print(f"series\t{name.text if name is not None else ''}\t"
                      f"{cat.text if cat is not None else ''}\t{val.text if val is not None else ''}")
