"""A local FTP server for the tests and the demo.

Serves ROOT for one account on 127.0.0.1, on --port or a free port, which it
prints as its first line. The account's password comes from --password-file or from
the environment (QUORVEL_FTP_PASSWORD), never from the command line, where
every user of the machine could read it. A RETR of a file whose name holds "TRUNCA" sends half of it
and then drops the connection, as a server that dies mid-transfer; a RETR of
a file whose name holds "PARADO" is never answered, as a server that stalls.
A STOR of a file whose name holds "TRUNCA" keeps the first 32 KiB and then
drops the session; an RNTO to a name holding "RECUSA" is refused.
--read-limit BYTES slows every upload to that many bytes a second, and
--rename-delay SECONDS renames at once but answers an RNTO only that much
later, so that a client can be stopped in the middle of either.
"""
import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

CUT_AFTER = 32768


class CutFile:
    """A file being stored whose session is dropped once CUT_AFTER bytes
    have arrived, as a connection lost in the middle of an upload."""

    def __init__(self, f, control):
        self._f = f
        self._control = control
        self._count = 0
        self._cut = False

    def write(self, data):
        room = max(CUT_AFTER - self._count, 0)
        written = self._f.write(data[:room])
        self._count += len(data)
        if self._count >= CUT_AFTER and not self._cut:
            self._cut = True
            self._f.flush()
            self._control.ioloop.call_later(0, self._control.close)
        return written if written is not None else len(data[:room])

    def __getattr__(self, name):
        return getattr(self._f, name)


class FaultyFS(AbstractedFS):
    def open(self, filename, mode):
        f = super().open(filename, mode)
        if "w" in mode and "TRUNCA" in os.path.basename(filename):
            return CutFile(f, self.cmd_channel)
        return f


def handler_class(base):
    class Handler(base):
        abstracted_fs = FaultyFS
        rename_delay = 0.0

        def ftp_RNTO(self, path):
            if "RECUSA" in os.path.basename(path):
                self._rnfr = None
                self.respond("550 Rename refused.")
                return None
            if not self.rename_delay:
                return super().ftp_RNTO(path)
            replies = []
            self.respond = lambda resp, logfun=None: replies.append(resp)
            try:
                result = super().ftp_RNTO(path)
            finally:
                del self.respond
            for resp in replies:
                self.call_later(self.rename_delay, self.respond, resp)
            return result

        def ftp_RETR(self, file):
            if "PARADO" in os.path.basename(file):
                return None
            if "TRUNCA" not in os.path.basename(file):
                return super().ftp_RETR(file)
            with open(file, "rb") as f:
                data = f.read()
            control = self

            class Half:
                sent = False

                def more(self):
                    if not self.sent:
                        self.sent = True
                        return data[: len(data) // 2]
                    control.close()
                    return b""

            self.push_dtp_data(Half(), isproducer=True, cmd="RETR " + file)

    return Handler


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--user", required=True)
    p.add_argument("--password-file")
    p.add_argument("--cert")
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--read-limit", type=int, default=0)
    p.add_argument("--rename-delay", type=float, default=0.0)
    args = p.parse_args()
    if args.password_file:
        with open(args.password_file, encoding="utf-8") as f:
            password = f.read().strip()
    else:
        password = os.environ.pop("QUORVEL_FTP_PASSWORD", "")
    if not password:
        p.error("no password: give --password-file or set QUORVEL_FTP_PASSWORD")

    logging.basicConfig(level=logging.ERROR, stream=sys.stderr)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, password, args.root, perm="elradfmwMT")
    if args.cert:
        handler = handler_class(TLS_FTPHandler)
        from OpenSSL import SSL

        # Clients resume the control channel's session on the data channel;
        # that needs a session id context.
        context = SSL.Context(SSL.TLS_SERVER_METHOD)
        context.use_certificate_chain_file(args.cert)
        context.use_privatekey_file(args.cert)
        context.set_session_id(b"quorvel-test")
        handler.certfile = args.cert
        handler.ssl_context = context
        handler.tls_control_required = True
        handler.tls_data_required = True
    else:
        handler = handler_class(FTPHandler)
        if args.read_limit:
            dtp = ThrottledDTPHandler
            dtp.read_limit = args.read_limit
            handler.dtp_handler = dtp
    handler.rename_delay = args.rename_delay
    handler.authorizer = authorizer
    handler.passive_ports = None
    server = FTPServer(("127.0.0.1", args.port), handler)
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
