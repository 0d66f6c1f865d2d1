"""FTP over the state folder with the user account."""

import ftplib
import io
import os

import pytest


@pytest.fixture
def ftp(vc):
    f = vc.ftp()
    yield f
    f.close()


def fetch(f, path):
    b = io.BytesIO()
    f.retrbinary(f"RETR {path}", b.write)
    return b.getvalue()


def test_login_folder_is_home_and_absolute_paths_resolve(vc, ftp):
    assert ftp.pwd() == "/home/m470usr"
    assert b'"xyz_val"' in fetch(ftp, "/etc/mcs/TP_JOG_SETTING.json")
    assert "backup_teachdata" in ftp.nlst()


def test_store_rename_list_delete_binary(vc, ftp):
    ftp.cwd("/home/m470usr/")
    blob = bytes(range(256)) * 4 + b"\r\n\x00"
    ftp.storbinary("STOR blob", io.BytesIO(blob))
    assert fetch(ftp, "blob") == blob
    assert open(os.path.join(vc.state_dir, "home/m470usr/blob"), "rb").read() == blob
    ftp.mkd("newdir")
    ftp.rename("blob", "newdir/blob_20210305_140709")
    assert ftp.nlst("/home/m470usr/newdir") == ["blob_20210305_140709"]
    ftp.delete("newdir/blob_20210305_140709")
    ftp.rmd("newdir")
    assert "newdir" not in ftp.nlst()
    ops = [e["op"] for e in vc.journal("ftp")]
    for op in ("STOR", "RETR", "MKD", "RNFR", "RNTO", "NLST", "DELE", "RMD"):
        assert op in ops


def test_root_account_and_host_key_are_out_of_reach(vc):
    f = ftplib.FTP()
    f.connect("127.0.0.1", vc.ports["ftp"], timeout=10)
    with pytest.raises(ftplib.error_perm):
        f.login("root", vc.root_password)
    f.close()
    f = vc.ftp()
    with pytest.raises(ftplib.error_perm):
        fetch(f, "/etc/ssh/ssh_host_ecdsa_key")
    with pytest.raises(ftplib.error_perm):
        fetch(f, "/../../../etc/passwd")
    f.close()


def test_injected_transfer_failure(vc, ftp):
    vc.fault("ftp_fail", op="RETR", path="teach_data")
    with pytest.raises(ftplib.error_temp):
        fetch(ftp, "teach_data")
    assert fetch(ftp, "teach_data").startswith(b"{")  # only the next one failed
    assert [e for e in vc.journal("ftp") if e.get("fault") == "ftp_fail"]
