#!/usr/bin/env python3
"""Validates JSON documents against one of eep's schemas with Debian's
python3-jsonschema:
  json_schema_check.py SCHEMA_DIR KIND FILE...
KIND is show, diff, ports, backups or summary (schema/eep-KIND.schema.json);
each FILE holds one document. The schemas refer to each other by their $id,
so every schema of SCHEMA_DIR is known to the resolver. Prints each error
with the file and the place in the document, and exits 1 when there is one.
"""
import glob
import json
import os
import sys
import warnings

import jsonschema

schema_dir, kind, files = sys.argv[1], sys.argv[2], sys.argv[3:]
store = {}
for path in glob.glob(os.path.join(schema_dir, "*.schema.json")):
    with open(path, encoding="utf-8") as f:
        s = json.load(f)
    jsonschema.Draft202012Validator.check_schema(s)
    store[s["$id"]] = s
schema = store[next(k for k in store if k.endswith("/eep-%s.schema.json" % kind))]
with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)  # newer versions have a registry instead
    resolver = jsonschema.RefResolver.from_schema(schema, store=store)
validator = jsonschema.Draft202012Validator(schema, resolver=resolver)
failed = False
if not files:
    sys.exit("json_schema_check.py: no document given")
for name in files:
    with open(name, encoding="utf-8") as f:
        document = json.load(f)
    for e in sorted(validator.iter_errors(document), key=lambda e: list(e.absolute_path)):
        failed = True
        print("%s: at %s: %s" % (name, "/".join(str(p) for p in e.absolute_path) or "(top)", e.message))
sys.exit(1 if failed else 0)
