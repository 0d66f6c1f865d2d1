#!/usr/bin/python3
"""Virtual robot controller: plays the controller host on 127.0.0.1.

    /usr/bin/python3 sim/vc.py --state DIR --config FILE [--ready-file FILE]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from vcsim.app import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
