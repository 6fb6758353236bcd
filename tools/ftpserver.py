"""A local FTP server for the tests and the demo.

Serves ROOT for one account on 127.0.0.1, on --port or a free port, which it
prints as its first line. The account's password comes from --password-file or from
the environment (QUORVEL_FTP_PASSWORD), never from the command line, where
every user of the machine could read it. A RETR of a file whose name holds "TRUNCA" sends half of it
and then drops the connection, as a server that dies mid-transfer; a RETR of
a file whose name holds "PARADO" is never answered, as a server that stalls.
"""
import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


def handler_class(base):
    class Handler(base):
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
    handler.authorizer = authorizer
    handler.passive_ports = None
    server = FTPServer(("127.0.0.1", args.port), handler)
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
