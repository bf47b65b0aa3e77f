#!/usr/bin/env python3
"""The start-up order still names the program's functions, and the program was laid out by it.

usage: test_startup_order.py PROGRAM ORDER_FILE [--ordered]
With --ordered (the program was linked with the list), the listed functions must lie together.
"""
import subprocess
import sys

# Below this share the list has gone stale: scripts/startup-order writes it again.
MIN_FOUND = 0.8
# The listed functions' span against their total size: laid out together, they leave little
# room between them (alignment); in the usual order they spread over the whole program.
MAX_SPREAD = 1.5


def functions(program):
    """Name -> (address, size) of the program's defined functions."""
    out = subprocess.run(['nm', '--defined-only', '-S', program], check=True, capture_output=True, text=True).stdout
    found = {}
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 4 and parts[2] in 'tTwW':
            found.setdefault(parts[3], (int(parts[0], 16), int(parts[1], 16)))
    return found


def main():
    program, order_file = sys.argv[1], sys.argv[2]
    ordered = '--ordered' in sys.argv[3:]
    listed = [line.strip() for line in open(order_file, encoding='utf-8') if line.strip()]
    defined = functions(program)
    present = [defined[name] for name in listed if name in defined]
    share = len(present) / len(listed) if listed else 0
    print(f'{len(present)} of {len(listed)} listed functions are in the program ({share:.0%})')
    if share < MIN_FOUND:
        print(f'fewer than {MIN_FOUND:.0%}: run scripts/startup-order and rebuild', file=sys.stderr)
        return 1
    if ordered:
        start = min(address for address, _ in present)
        end = max(address + size for address, size in present)
        total = sum(size for _, size in present)
        spread = (end - start) / total
        print(f'they span {end - start} bytes for {total} bytes of code ({spread:.2f}x)')
        if spread > MAX_SPREAD:
            print(f'more than {MAX_SPREAD}x: the program was not laid out by the list', file=sys.stderr)
            return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
