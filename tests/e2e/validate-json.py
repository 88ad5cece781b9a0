"""Validates vardelk-diff --json reports against the schema, with jsonschema.

    validate-json.py SCHEMA REPORT...

A report whose name ends in "-same.json" must say "same": true, one ending in
"-different.json" "same": false. Prints each failure; exit status 0 when all
are valid, 1 when any is not, 3 when the jsonschema module is missing.
"""

import json
import sys

try:
    import jsonschema
except ImportError:
    print("no jsonschema module (Debian: python3-jsonschema)")
    sys.exit(3)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    failed = 0
    for path in sys.argv[2:]:
        with open(path, "rb") as f:
            text = f.read()
        try:
            report = json.loads(text.decode("utf-8"))
        except ValueError as e:
            print("%s: not JSON (%s): %r" % (path, e, text[:200]))
            failed += 1
            continue
        errors = [e.message for e in validator.iter_errors(report)]
        for same, end in ((True, "-same.json"), (False, "-different.json")):
            if path.endswith(end) and report.get("same") is not same:
                errors.append('"same" is not %s' % json.dumps(same))
        for error in errors:
            print("%s: %s" % (path, error))
        failed += 1 if errors else 0
    print("%d reports validated, %d invalid" % (len(sys.argv) - 2, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
