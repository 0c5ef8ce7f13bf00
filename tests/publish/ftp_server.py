#!/usr/bin/python3
"""An FTP server on 127.0.0.1 for the publishing tests and benchmark.

Listens on a port the system chooses and prints "PORT <n>" on its own line
once it accepts connections; runs until it is killed. Needs Debian's
python3-pyftpdlib (and python3-openssl for --tls), so it is started with
/usr/bin/python3.

  --root DIR             the folder the logins see (also the anonymous one)
  --user NAME --password PW
                         a named login besides the anonymous one
  --cut-file NAME --cut-after N
                         after N bytes of a file of that name have moved in
                         either direction, drop the data and the control
                         connection without a reply (a server gone away)
  --short-files PATTERN  files whose name matches the pattern (fnmatch) are
                         short: a download sends only the first half of
                         the file, an upload keeps only the first half of
                         what arrived, and either still ends with 226 (a
                         full disk or a broken server that says all is well)
  --no-size              SIZE is refused as a command the server lacks
  --no-mlsd              MLSD is refused as a command the server lacks
  --unsized-listings     MLSD gives no size of a file (as after OPTS MLST)
  --unlisted PATTERN     listings leave out the files whose name matches the
                         pattern (fnmatch), which are there all the same
  --hostile              every listing also offers a file named "../escape.txt"
  --deep-folders         every folder lists a subfolder "again" that lists
                         one again, however deep (its path leads back to the
                         folder it is in)
  --pwd-reply TEXT       answer PWD with TEXT as it stands, lines split at
                         "\\n" (a reply of several lines made to look like one)
  --log FILE             append every command line received to FILE
  --read-limit N         take uploads at N bytes a second, in small steps
                         (a slow server, whose system buffers what the
                         client sends faster)
  --stall-after N        stop reading an upload after N bytes, for good
                         (a server that hangs with the connection open)
  --read-only            the named login may list and fetch, never write
  --silent-after-stores N
                         once N uploads have begun (STOR), no passive-mode
                         request is answered any more, the connection kept
                         open (a server that stops answering before a file's
                         data connection opens)
  --late-upload-replies N
                         the replies that end the first N uploads begun
                         (226) are
                         held back until the next command has had its own
                         answer (a slow disk behind the server, whose
                         replies cross)
  --disk-full-after N    once N bytes of uploads are on the disk, a write
                         fails as on a full disk: the part that fitted stays
                         and the store ends with 426
  --byte-names           names travel as the bytes they are, UTF-8 or not,
                         in commands, listings and on the disk
  --tls-cert PEM --tls-key KEY
                         require AUTH TLS on the control and data connections
"""

import argparse
import errno
import fnmatch
import io
import os
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer

HOSTILE_NAME = "../escape.txt"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--cut-file")
    parser.add_argument("--cut-after", type=int, default=0)
    parser.add_argument("--short-files")
    parser.add_argument("--no-size", action="store_true")
    parser.add_argument("--no-mlsd", action="store_true")
    parser.add_argument("--unlisted")
    parser.add_argument("--unsized-listings", action="store_true")
    parser.add_argument("--hostile", action="store_true")
    parser.add_argument("--deep-folders", action="store_true")
    parser.add_argument("--pwd-reply")
    parser.add_argument("--log")
    parser.add_argument("--read-limit", type=int, default=0)
    parser.add_argument("--stall-after", type=int, default=0)
    parser.add_argument("--read-only", action="store_true")
    parser.add_argument("--silent-after-stores", type=int, default=0)
    parser.add_argument("--late-upload-replies", type=int, default=0)
    parser.add_argument("--disk-full-after", type=int, default=-1)
    parser.add_argument("--byte-names", action="store_true")
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    perms = "elradfmwMT"
    if args.user:
        authorizer.add_user(args.user, args.password or "", args.root, perm="elr" if args.read_only else perms)
    authorizer.add_anonymous(args.root, perm=perms)

    base_handler = FTPHandler
    base_dtp = DTPHandler
    if args.tls_cert:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
        base_handler = TLS_FTPHandler
        base_dtp = TLS_DTPHandler

    class CuttingDTP(base_dtp):
        _paced_from = None
        _taken = 0
        _rest = None

        def recv(self, buffer_size):
            if args.read_limit:
                buffer_size = min(buffer_size, max(512, args.read_limit // 20))
            if args.stall_after:
                buffer_size = min(buffer_size, max(1, args.stall_after - self.tot_bytes_received))
            chunk = super().recv(buffer_size)
            if args.stall_after and self.tot_bytes_received + len(chunk) >= args.stall_after:
                # Reads nothing more; the client's bytes stay unread.
                self.del_channel()
            elif args.read_limit and chunk:
                self._pace(len(chunk))
            return chunk

        def _pace(self, count):
            # Rests until the bytes taken so far are due at the limit: short
            # rests, so that bytes keep moving.
            now = time.monotonic()
            if self._paced_from is None:
                self._paced_from = now
            self._taken += count
            due = self._paced_from + self._taken / args.read_limit
            if due > now:
                self.del_channel()
                self._rest = self.ioloop.call_later(due - now, self._wake, _errback=self.handle_error)

        def _wake(self):
            self._rest = None
            if self.socket is not None and not getattr(self, "_closed", False):
                self.add_channel(events=self.ioloop.READ)

        def close(self):
            if self._rest is not None and not self._rest.cancelled:
                self._rest.cancel()
            super().close()

        def _cut_due(self):
            if not args.cut_file or self.file_obj is None:
                return False
            name = os.path.basename(getattr(self.file_obj, "name", ""))
            moved = self.tot_bytes_received + self.tot_bytes_sent
            return name == args.cut_file and moved >= args.cut_after

        def _cut(self):
            control = self.cmd_channel
            self.close()
            control.close()

        def readable(self):
            # libcurl connects the data connection and starts its TLS
            # handshake before it sends the transfer command; the server
            # takes a data connection that speaks that early for one that
            # went away and drops it. Let the handshake through instead.
            if getattr(self, "_ssl_accepting", False):
                return True
            return super().readable()

        def handle_read_event(self):
            super().handle_read_event()
            if self._cut_due():
                self._cut()

        def send(self, data):
            result = super().send(data)
            if self._cut_due():
                self._cut()
            return result

    class HalfFile:
        """A file of --short-files: read, only its first half comes out;
        written, only the first half of what came in stays."""

        def __init__(self, real, mode):
            self._real = real
            self._left = os.fstat(real.fileno()).st_size // 2 if "r" in mode else None

        def read(self, size=-1):
            if self._left is None:
                return self._real.read(size)
            data = self._real.read(self._left if size < 0 else min(size, self._left))
            self._left -= len(data)
            return data

        def fileno(self):
            # Keeps the server from sending the whole file by sendfile().
            raise io.UnsupportedOperation("short file")

        def close(self):
            if self._left is None and not self._real.closed:
                self._real.truncate(self._real.tell() // 2)
            self._real.close()

        def __getattr__(self, name):
            return getattr(self._real, name)

    disk = {"left": args.disk_full_after}

    class FullDisk:
        """A file written onto a disk with disk["left"] bytes of room."""

        def __init__(self, real):
            self._real = real

        def write(self, data):
            room = disk["left"]
            self._real.write(data[:room])
            disk["left"] = max(0, room - len(data))
            if len(data) > room:
                self._real.flush()
                raise OSError(errno.ENOSPC, os.strerror(errno.ENOSPC))
            return len(data)

        def __getattr__(self, name):
            return getattr(self._real, name)

    class HostileFS(AbstractedFS):
        def open(self, filename, mode):
            real = super().open(filename, mode)
            if args.disk_full_after >= 0 and "w" in mode:
                return FullDisk(real)
            if args.short_files and fnmatch.fnmatch(os.path.basename(filename), args.short_files):
                return HalfFile(real, mode)
            return real

        def ftp2fs(self, ftppath):
            if args.deep_folders:
                ftppath = "/".join(part for part in ftppath.split("/") if part != "again") or "/"
            return super().ftp2fs(ftppath)

        def listed(self, listing):
            if not args.unlisted:
                return listing
            return [name for name in listing if not fnmatch.fnmatch(name, args.unlisted)]

        def format_list(self, basedir, listing, ignore_err=True):
            yield from super().format_list(basedir, self.listed(listing), ignore_err)
            if args.hostile:
                yield ("-rw-r--r--   1 owner    group           6 Jan 01 00:00 %s\r\n" % HOSTILE_NAME).encode()
            if args.deep_folders:
                yield b"drwxr-xr-x   2 owner    group        4096 Jan 01 00:00 again\r\n"

        def format_mlsx(self, basedir, listing, perms, facts, ignore_err=True):
            yield from super().format_mlsx(basedir, self.listed(listing), perms, facts, ignore_err)
            if args.hostile:
                yield ("type=file;size=6;modify=20200101000000; %s\r\n" % HOSTILE_NAME).encode()
            if args.deep_folders:
                yield b"type=dir;modify=20200101000000; again\r\n"

    class Handler(base_handler):
        stores = 0
        if args.byte_names:
            unicode_errors = "surrogateescape"

        held = None
        hold_reply = False

        def push(self, s):
            # Replies echo names (CWD, MKD) as the bytes they came as.
            super(FTPHandler, self).push(s.encode("utf8", self.unicode_errors))

        def respond(self, resp, *rest, **named):
            channel = self.data_channel
            if resp.startswith("226") and channel is not None and channel.receive and self.hold_reply:
                self.hold_reply = False
                self.held = lambda: super(Handler, self).respond(resp, *rest, **named)
                return
            return super().respond(resp, *rest, **named)

        def process_command(self, cmd, *rest, **named):
            held, self.held = self.held, None
            super().process_command(cmd, *rest, **named)
            if held:
                held()

        def ftp_STOR(self, file, mode="w"):
            Handler.stores += 1
            self.hold_reply = Handler.stores <= args.late_upload_replies
            return super().ftp_STOR(file, mode)

        def _silent(self):
            return args.silent_after_stores and Handler.stores >= args.silent_after_stores

        def ftp_PASV(self, line):
            if not self._silent():
                return super().ftp_PASV(line)

        def ftp_EPSV(self, line):
            if not self._silent():
                return super().ftp_EPSV(line)

        def pre_process_command(self, line, cmd, arg):
            if args.log:
                with open(args.log, "a", errors="surrogateescape") as log:
                    log.write(("PASS ****" if cmd == "PASS" else line) + "\n")
            return super().pre_process_command(line, cmd, arg)

        def ftp_SIZE(self, path):
            if args.no_size:
                self.respond("502 Command not implemented.")
                return
            return super().ftp_SIZE(path)

        def ftp_MLSD(self, path):
            if args.unsized_listings and "size" in self._current_facts:
                self._current_facts.remove("size")
            if args.no_mlsd:
                self.respond("502 Command not implemented.")
                return
            return super().ftp_MLSD(path)

        def ftp_PWD(self, line):
            if args.pwd_reply is None:
                return super().ftp_PWD(line)
            self.push(args.pwd_reply.replace("\\n", "\r\n") + "\r\n")

    Handler.authorizer = authorizer
    Handler.dtp_handler = CuttingDTP
    Handler.abstracted_fs = HostileFS
    Handler.auth_failed_timeout = 0
    Handler.permit_foreign_addresses = False
    Handler.banner = "test server ready"
    if args.tls_cert:
        Handler.certfile = args.tls_cert
        Handler.keyfile = args.tls_key
        Handler.tls_control_required = True
        Handler.tls_data_required = True

    server = FTPServer(("127.0.0.1", 0), Handler)
    server.max_cons = 64
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    try:
        server.serve_forever(handle_exit=False)
    finally:
        server.close_all()


if __name__ == "__main__":
    sys.exit(main())
