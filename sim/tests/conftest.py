import os
import sys

import pytest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from vcsim.client import VirtualControllerProcess  # noqa: E402


def start_vc(extra=None):
    return VirtualControllerProcess(extra).start()


@pytest.fixture(scope="module")
def vc():
    """One controller per test module; tests put back what they change."""
    p = start_vc()
    yield p
    p.cleanup()


@pytest.fixture
def fresh_vc():
    p = start_vc()
    yield p
    p.cleanup()


@pytest.fixture
def cmd(vc):
    c = vc.command_client()
    yield c
    c.close()
