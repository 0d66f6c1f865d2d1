"""Virtual robot controller: command server, SSH, FTP and a control interface on 127.0.0.1."""
