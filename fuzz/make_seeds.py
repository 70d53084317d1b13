#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (fuzz/corpus/<target>/seed-*) from the test
fixtures and the demo deployment, in each target's script format (see the comment at the top
of each target). Reproducers of findings (crash-*) are kept as they are.

    python3 fuzz/make_seeds.py [--cipher build/bin/settings-cipher] [TARGET...]
"""
import argparse
import base64
import datetime
import glob
import os
import re
import struct
import subprocess
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")


def gbk(text):
    return text.encode("gbk")


def chunk(data):
    return struct.pack("<H", len(data)) + data


def c_literals(path, pattern):
    """The C string literals of the lines matching pattern, decoded to bytes."""
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not re.search(pattern, line):
                continue
            for literal in re.findall(r'"((?:[^"\\]|\\.)*)"', line):
                raw = literal.encode("utf-8").decode("unicode_escape").encode("latin-1", "replace")
                out.append(raw)
    return out


class Corpus:
    def __init__(self, target):
        self.folder = os.path.join(CORPUS, target)
        os.makedirs(self.folder, exist_ok=True)
        for old in glob.glob(os.path.join(self.folder, "seed-*")):
            os.remove(old)
        self.count = 0

    def add(self, name, data):
        self.count += 1
        with open(os.path.join(self.folder, "seed-%03d-%s" % (self.count, name)), "wb") as f:
            f.write(data)


def fixture_answers():
    texts = []
    for path in sorted(glob.glob(os.path.join(ROOT, "tests/peers/TradingServer/fixtures/demo/answers/*.txt"))):
        with open(path, encoding="utf-8") as f:
            texts.append(gbk(f.read().strip()))
    return texts


def answer_table():
    c = Corpus("answer_table")
    answers = fixture_answers()
    for i, text in enumerate(answers):
        c.add("fixture%d" % i, bytes([0x01]) + text)
        table = text.split(b"TBL_OUT=", 1)[1]
        c.add("fixtureTable%d" % i, bytes([0x30 | (i % 8)]) + table)
    tests = glob.glob(os.path.join(ROOT, "tests/Common/Request/*.cpp")) + glob.glob(
        os.path.join(ROOT, "tests/Services/Parser/*.cpp"))
    seen = set()
    for path in sorted(tests):
        for literal in c_literals(path, r";"):
            if b";" not in literal or literal in seen:
                continue
            seen.add(literal)
            c.add("test", bytes([len(seen) & 0xFF]) + literal)
    # A table long enough for the wide paths to run whole blocks, with escapes and GBK cells.
    rows = b"".join(b"%d,\xd6\xd0\xce\xc4#C%d,x#Sy;" % (i, i) for i in range(40))
    c.add("longTable", b"\x01code,name,memo;" + rows)


PROFILE_ROWS = r'^\s*\{"[A-Za-z0-9]+", "'


def profile_file():
    c = Corpus("profile_file")
    files = []
    for literal_row in open(os.path.join(ROOT, "tests/Platform/ProfileFileTest.cpp"), encoding="utf-8"):
        if re.search(PROFILE_ROWS, literal_row):
            literals = c_literals_line(literal_row)
            if len(literals) >= 2:
                files.append(literals[1])
    for name in ("Product.ini", "Deployment.ini"):
        with open(os.path.join(ROOT, "deploy/Settings", name), "rb") as f:
            files.append(f.read())
    writes = [(b"s", b"k", b"v"), (b"New", b"key", b'"  quoted "'), (b"\xe4\xb8\xad", b"\xe6\x96\x87", b"1"),
              (b"Common", b"ID", b"5"), (b" s ", b"k2", b"0x1F")]
    for i, content in enumerate(dict.fromkeys(files)):
        section, key, value = writes[i % len(writes)]
        switches = 1 if i % 3 == 0 else 0
        c.add("file", bytes([switches]) + chunk(section) + chunk(key) + chunk(value) + content)
    # A struct value: 4 bytes and their checksum.
    c.add("struct", b"\x00" + chunk(b"s") + chunk(b"blob") + chunk(b"0102030406") + b"[s]\r\nblob=0102030406\r\n")


def c_literals_line(line):
    return [l.encode("utf-8").decode("unicode_escape").encode("latin-1", "replace")
            for l in re.findall(r'"((?:[^"\\]|\\.)*)"', line)]


def settings_file(cipher):
    c = Corpus("settings_file")
    with open(os.path.join(ROOT, "deploy/Settings/Connect.ini"), "rb") as f:
        c.add("connectEnciphered", b"\x00" + f.read())
    if cipher:
        with tempfile.TemporaryDirectory() as tmp:
            plain = os.path.join(tmp, "plain")
            subprocess.run([cipher, "decrypt", os.path.join(ROOT, "deploy/Settings/Connect.ini"), plain], check=True)
            with open(plain, "rb") as f:
                c.add("connectPlain", b"\x04" + f.read().rstrip(b"\0"))
    c.add("connectPlainSections", b"\x04" + gbk(
        "[TRADEHOST]\r\nHostNum=2\r\nHostName1=主站\r\nIPAddress1=10.0.0.1\r\nPort1=7708\r\n"
        "HostName2=备用\r\nIPAddress2=trade.example\r\nPort2=7709;comment\r\n[AplicationInfo]\r\n"
        "BrokerId=PLRH\r\n[Empty]\r\n=novalue\r\nk=[x]\r\n"))
    with open(os.path.join(ROOT, "deploy/Settings/DataListCfg.xml"), "rb") as f:
        xml = f.read()
    c.add("layoutsPlain", b"\x01" + xml)
    c.add("layoutsBom", b"\x01" + b"\xef\xbb\xbf" + xml)
    c.add("layoutsEnciphered", b"\x05" + xml)
    # User layouts: a 256-byte path field, the header {count, id}, 162-byte columns.
    def item(title, width, key):
        t = gbk(title)[:50].ljust(50, b"\0")
        return t + struct.pack("<iii", width, 1, 0) + gbk("0").ljust(50, b"\0") + key.ljust(50, b"\0")

    entry = gbk("\\股票\\卖出").ljust(256, b"\0") + struct.pack("<i", 2) + b"HOLD".ljust(20, b"\0")
    entry += item("证券代码", 70, b"stkcode") + item("证券名称", 80, b"stkname")
    second = gbk("\\查询\\资金").ljust(256, b"\0") + struct.pack("<i", 1) + b"".ljust(20, b"\0") + item("可用", 90, b"fundavl")
    c.add("userLayouts", b"\x02" + entry + second)
    c.add("userLayoutsCut", b"\x02" + entry + second[:300])


# The channel script (ChannelReceiveFuzz.cpp): op bytes with their operands.
KEY, SEALED, PACKED, LOGIN, WRITTEN = 1, 2, 3, 4, 5
CODE_INDEX = {101: 0, 110: 1, 112: 2, 153: 3, 154: 4, 2010: 5, 2015: 6, 2009: 7, 502: 8, 503: 9, 7001: 10, 15001: 11}


def server_key(hello=0, piece=0):
    head = bytes([127, 0, 0, 1, 0, 0, hello, 0]) + struct.pack("<I", 51234)
    return bytes([KEY | (piece << 3)]) + head + b"\x00"


def sealed(code, request_id, flags, skew, body, piece=0, gzip=0, field=b""):
    """A packet the script seals; with flags bit 1 (gzip) the members' shape follows: gzip bits
    0x01 reserved flag, 0x02 header CRC, 0x04 extra, 0x08 name, 0x10 comment, 0x20 bad CRC,
    0x40 bad size, 0x80 padding after the last member (field: the optional fields' bytes)."""
    shape = b""
    if flags & 0x02:
        shape = bytes([gzip]) + (chunk(field) if gzip & 0x9C else b"")
    return (bytes([SEALED | (piece << 3), CODE_INDEX[code]]) + struct.pack("<I", request_id) +
            bytes([flags, skew]) + shape + chunk(body))


def packed(code, request_id, flags, unpacked, members, piece=0):
    """A packet whose gzip bytes are given as they are (op 3); flags bit 0 enciphers it."""
    return (bytes([PACKED | (piece << 3), CODE_INDEX[code]]) + struct.pack("<I", request_id) + bytes([flags]) +
            struct.pack("<I", unpacked) + chunk(members))


def deflate(data, level=6, strategy=zlib.Z_DEFAULT_STRATEGY):
    c = zlib.compressobj(level, zlib.DEFLATED, -15, 8, strategy)
    return c.compress(data) + c.flush()


def gzip_member(data, extra=None, name=None, comment=None, hcrc=None, reserved=0, method=8, raw=None,
                crc_delta=0, size_delta=0):
    """One RFC 1952 member; hcrc: None (no FHCRC), True (right CRC16) or False (wrong)."""
    flags = reserved
    flags |= 0x04 if extra is not None else 0
    flags |= 0x08 if name is not None else 0
    flags |= 0x10 if comment is not None else 0
    flags |= 0x02 if hcrc is not None else 0
    head = bytes([0x1f, 0x8b, method, flags, 0, 0, 0, 0, 0, 3])
    if extra is not None:
        head += struct.pack("<H", len(extra)) + extra
    for text in (name, comment):
        if text is not None:
            head += text + b"\0"
    if hcrc is not None:
        head += struct.pack("<H", (zlib.crc32(head) & 0xFFFF) ^ (0 if hcrc else 0x5A5A))
    body = raw if raw is not None else deflate(data)
    trailer = struct.pack("<II", (zlib.crc32(data) + crc_delta) & 0xFFFFFFFF, (len(data) + size_delta) & 0xFFFFFFFF)
    return head + body + trailer


def gzip_seeds(c, login):
    """Packed bodies written byte for byte: every optional header field (names of each length
    modulo 4, since the reader scans them four bytes at a time), both header checksums, the
    three block types, several members, and each way a member can be damaged or cut short."""
    text = text_answer(fixture_answers()[1])
    size = len(text)
    def add(name, members, unpacked=size, flags=0x01):
        c.add("gz" + name, login + packed(2015, 11, flags, unpacked, members))

    add("Stored", gzip_member(text, raw=deflate(text, level=0)))
    add("Fixed", gzip_member(text, raw=deflate(text, strategy=zlib.Z_FIXED)), flags=0x00)
    add("Dynamic", gzip_member(text * 4, raw=deflate(text * 4, level=9)), unpacked=4 * size)
    add("ExtraEmpty", gzip_member(text, extra=b""))
    add("ExtraLong", gzip_member(text, extra=bytes(range(256)) + b"AP\x04\x00data"))
    for n in range(6):
        add("Name%d" % n, gzip_member(text, name=b"answer.txt"[:n]))
        add("Comment%d" % n, gzip_member(text, comment=b"\xd1\xdd\xca\xbe" * 2 + b"txt"[:n % 4], hcrc=n % 2 == 0))
    add("AllFieldsRightHcrc", gzip_member(text, extra=b"xy", name=b"a.txt", comment=b"c", hcrc=True))
    add("HeaderCrcWrong", gzip_member(text, hcrc=False))
    three = text[:50], text[50:120], text[120:]
    add("ThreeBlockTypes", gzip_member(three[0], raw=deflate(three[0], level=0)) +
        gzip_member(three[1], raw=deflate(three[1], strategy=zlib.Z_FIXED), name=b"b") +
        gzip_member(three[2], comment=b"c"))
    add("EmptyMemberFirst", gzip_member(b"") + gzip_member(text))
    whole = gzip_member(text)
    add("CutInData", whole[:len(whole) // 2] + struct.pack("<I", 4))
    add("CutInTrailer", whole[:-6] + struct.pack("<I", 4))
    add("SecondMemberCut", whole + whole[:12] + struct.pack("<I", 4), unpacked=2 * size)
    add("CrcWrong", gzip_member(text, crc_delta=1))
    add("SizeAboveExpected", gzip_member(text, size_delta=1))
    add("SizeBelowInFirst", gzip_member(text[:40], size_delta=-3) + gzip_member(text[40:]))
    add("ExpectedFullBeforeEnd", gzip_member(text[:40]) + gzip_member(text[40:], size_delta=-(size - 40)),
        unpacked=size - 20)
    add("RawAfterMembers", whole + b"\x05\x00\x00\x00", unpacked=size + 4)
    add("RawAfterMembersTooLong", whole + b"\x05\x00\x00\x00", unpacked=size)
    add("OneByteAfterMembers", whole + b"\x00", unpacked=size + 1)
    add("HalfMagicAfterMembers", whole + b"\x1f\x00\x00\x00", unpacked=size + 4)
    add("NotMagic", b"\x1f\x8c" + whole[2:])
    add("MethodStored", gzip_member(text, method=0))
    add("ReservedFlag", gzip_member(text, reserved=0x20))
    # Damaged headers. The reader first takes the last four bytes as the size, which must not
    # exceed the expected one, so each of these ends in bytes that read as a small size.
    fixed = bytes([0x1f, 0x8b, 8])
    add("TwoBytes", b"\x1f\x8b")
    add("HeaderCut", fixed + bytes(5))
    add("ExtraBeyondEnd", fixed + b"\x04" + bytes(6) + b"\xff\x00ab" + struct.pack("<I", 0))
    add("ExtraLengthCut", fixed + b"\x04" + bytes(6) + b"\x00")
    add("HeaderCrcCut", fixed + b"\x02" + bytes(6) + b"\x00")
    # No terminating zero at all: the size then reads large, and the body must be large enough
    # to be allowed to unpack to it.
    unterminated = fixed + b"\x08" + b"\x01" * 6 + b"n" * 16400 + b"\x01" * 4
    add("NameUnterminated", unterminated, unpacked=0x01010101)
    add("CommentUnterminated", fixed + b"\x18" + b"\x01" * 6 + b"name\x00" + b"c" * 16400 + b"\x01" * 4,
        unpacked=0x01010101)
    add("BadDeflate", gzip_member(text, raw=b"\xff" * 12))
    big = (text * 600)[:300000]
    add("LargeDynamic", gzip_member(big, raw=deflate(big, level=9)), unpacked=len(big))
    stored = bytes(range(256)) * 100
    add("LargeStored", gzip_member(stored, raw=deflate(stored, level=0)), unpacked=len(stored), flags=0x00)


def account_record(market, secuid, name, fund, customer, branch):
    r = bytearray(414)
    def put(offset, width, data):
        data = data[:width - 1]
        r[offset:offset + len(data)] = data
    put(2, 2, market.encode())
    put(4, 11, secuid.encode())
    put(15, 17, gbk(name))
    r[32:40] = struct.pack("<q", fund)
    r[40:48] = struct.pack("<q", customer)
    put(48, 17, gbk(name))
    put(65, 5, branch.encode())
    return bytes(r)


def login_answer(records, flags=0x01, skew=0):
    how = (len(records) & 7) << 1
    return bytes([LOGIN, how]) + b"".join(chunk(r) for r in records) + bytes([flags, skew])


def text_answer(text):
    return struct.pack("<I", len(text)) + bytes(16) + text + b"\0"


def channel_receive():
    c = Corpus("channel_receive")
    records = [account_record("1", "A100200300", "演示客户", 100200300, 880001, "0001"),
               account_record("0", "0100200300", "演示客户", 100200300, 880001, "0001")]
    login = server_key() + bytes([WRITTEN]) + login_answer(records)
    c.add("keyAgreement", server_key())
    c.add("keyAgreementInPieces", server_key(piece=3))
    c.add("login", login)
    c.add("loginGzip", server_key() + bytes([WRITTEN]) + login_answer(records, flags=0x03))
    c.add("loginRefused", server_key() + bytes([WRITTEN, LOGIN, 0x01]) + chunk(gbk("该资金账号已冻结")) + b"\x01\x00")
    pair = sealed(110, 0, 0x40, 0, struct.pack("<ii", 7, 9))
    for i, text in enumerate(fixture_answers()):
        body = text_answer(text)
        if len(body) > 0xFFFF:
            continue  # more than a script's piece holds
        # The gzip seeds go through the member counts and, from the fifth on, the faults.
        c.add("answer%d" % i, login + pair + sealed(2015, 1 + i, 0x01, 0, body))
        c.add("answerGzip%d" % i, login + sealed(2015, 1 + i, 0x03 | ((i << 2) & 0xFC), 37, body, piece=5))
    body = text_answer(fixture_answers()[1])
    for name, gzip in (("Extra", 0x04), ("Name", 0x08), ("Comment", 0x10), ("HeaderCrc", 0x02), ("AllFields", 0x1E),
                       ("BadCrc", 0x20), ("BadSize", 0x40), ("Padding", 0x80), ("ReservedFlag", 0x01)):
        c.add("gzip" + name, login + sealed(2015, 7, 0x07, 60, body, gzip=gzip, field=b"demo.txt"))
    error = b"\0" * 8 + gbk("-410999\n演示服务器不提供此功能")
    c.add("errorAnswer", login + sealed(2009, 4, 0x01, 0, error))
    c.add("push", login + sealed(153, 0, 0x03, 0, b"push body") + sealed(502, 5, 0x00, 0, b"quote"))
    c.add("verification", server_key(hello=1) + bytes([WRITTEN | 8]) + sealed(112, 1, 0x00, 0, b"VC-0001\0code"))
    gzip_seeds(c, login)
    c.add("plrhAnswer", login + sealed(2015, 9, 0x01, 0, text_answer(
        b"FUN=304101&TBL_OUT=100,599,719,684;x,SH,110030,5;")))


def ntlm_challenge_message(flags=0x628A8215, info=True, timestamp=True):
    def pair(av, value):
        return struct.pack("<HH", av, len(value)) + value
    target = "Domain".encode("utf-16-le")
    target_info = b""
    if info:
        target_info = pair(2, target) + pair(1, "Server".encode("utf-16-le"))
        if timestamp:
            target_info += pair(7, struct.pack("<Q", 133000000000000000))
        target_info += pair(0, b"")
    m = bytearray(48)
    m[0:8] = b"NTLMSSP\0"
    m[8:12] = struct.pack("<I", 2)
    m[12:20] = struct.pack("<HHI", len(target), len(target), 48)
    m[20:24] = struct.pack("<I", flags)
    m[24:32] = bytes([1, 2, 3, 4, 5, 6, 7, 8])
    m[40:48] = struct.pack("<HHI", len(target_info), len(target_info), 48 + len(target))
    return bytes(m) + target + target_info


def ntlm_challenge():
    c = Corpus("ntlm_challenge")
    c.add("challenge", b"\x01" + ntlm_challenge_message())
    c.add("challengeDomainUser", b"\x07" + ntlm_challenge_message(timestamp=False))
    c.add("challengeOem", b"\x09" + ntlm_challenge_message(flags=0x00008202, info=False))
    c.add("challengeShort", b"\x01" + ntlm_challenge_message()[:32])
    c.add("header", b"\x00" + b"NTLM " + base64.b64encode(ntlm_challenge_message()))
    c.add("headerLowerCase", b"\x02" + b"ntlm   " + base64.b64encode(ntlm_challenge_message()) + b"\r\nX: y")
    c.add("headerNotNtlm", b"\x00" + b"Basic realm=\"corp\"")


def reply(data, control=0):
    return bytes([control]) + chunk(data)


def proxy_reply():
    c = Corpus("proxy_reply")
    socks4_ok = b"\x00\x5a\x48\xa8\x7f\x00\x00\x01"
    c.add("socks4", b"\x00\x00" + reply(socks4_ok))
    c.add("socks4Refused", b"\x00\x00" + reply(b"\x00\x5b\x00\x00\x00\x00\x00\x00"))
    c.add("socks4aByName", b"\x01\x10" + reply(socks4_ok, control=2))
    c.add("socks5", b"\x02\x00" + reply(b"\x05\x00") + reply(b"\x05\x00\x00\x01\x7f\x00\x00\x01\x48\xa8"))
    c.add("socks5Auth", b"\x02\x05" + reply(b"\x05\x02") + reply(b"\x01\x00") +
          reply(b"\x05\x00\x00\x01\x7f\x00\x00\x01\x48\xa8"))
    c.add("socks5DomainReply", b"\x02\x10" + reply(b"\x05\x00") +
          reply(b"\x05\x00\x00\x03\x0dtrade.example\x48\xa8", control=2))
    c.add("socks5Ipv6Reply", b"\x02\x00" + reply(b"\x05\x00") + reply(b"\x05\x00\x00\x04" + bytes(16) + b"\x48\xa8"))
    c.add("relay", b"\x04\x00" + reply(b"\x05\x02") + reply(b"\x01\x00") +
          reply(b"\x05\x00\x00\x01\x7f\x00\x00\x01\x48\xa8"))
    ok = b"HTTP/1.1 200 Connection established\r\n\r\n"
    c.add("http", b"\x03\x00" + reply(ok))
    c.add("httpByName", b"\x03\x10" + reply(ok, control=2))
    c.add("httpBasicClose", b"\x03\x01" + reply(
        b"HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"corp\"\r\n"
        b"Proxy-Connection: close\r\n\r\n", control=1) + reply(ok))
    c.add("httpBasicBody", b"\x03\x01" + reply(
        b"HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: BASIC\r\ncontent-length: 12\r\n\r\n"
        b"hello, world") + reply(ok))
    challenge = base64.b64encode(ntlm_challenge_message())
    c.add("httpNtlm", b"\x03\x03" + reply(
        b"HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Negotiate\r\n"
        b"Proxy-Authenticate: NTLM\r\n\r\n") + reply(
        b"HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: NTLM " + challenge + b"\r\n\r\n") +
          reply(ok))
    c.add("httpNoCredentials", b"\x03\x00" + reply(
        b"HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic\r\n\r\n"))
    c.add("http502", b"\x03\x00" + reply(b"HTTP/1.1 502 Bad Gateway\r\nContent-Length: 3\r\n\r\nbad", control=1) +
          reply(ok))
    c.add("httpGarbage", b"\x03\x00" + reply(b"SSH-2.0-OpenSSH\r\n\r\n"))
    c.add("httpCut", b"\x03\x00" + reply(b"HTTP/1.1 200 OK\r\nVia", control=1))
    auth407 = b"HTTP/1.1 407 Proxy Authentication Required\r\n"
    c.add("httpBasicTwice", b"\x03\x01" + reply(auth407 + b"Proxy-Authenticate: Basic\r\n\r\n") +
          reply(auth407 + b"Proxy-Authenticate: Basic\r\n\r\n"))
    c.add("httpNoScheme", b"\x03\x01" + reply(auth407 + b"Proxy-Authenticate: Digest realm=x\r\n\r\n"))
    c.add("httpConnectionClose", b"\x03\x01" + reply(auth407 + b"Proxy-Authenticate: Basic\r\nConnection: close\r\n\r\n",
                                                    control=1) + reply(b"HTTP/1.0 200 OK\r\n\r\n"))
    c.add("httpNtlmOnlyNegotiate", b"\x03\x01" + reply(auth407 + b"Proxy-Authenticate: NTLM\r\n\r\n") +
          reply(auth407 + b"Proxy-Authenticate: Negotiate " + challenge + b"\r\n\r\n") + reply(ok))
    c.add("httpNtlmEmptyChallenge", b"\x03\x01" + reply(auth407 + b"Proxy-Authenticate: NTLM\r\n\r\n") +
          reply(auth407 + b"Proxy-Authenticate: NTLM\r\n\r\n"))
    c.add("httpNtlmRefused", b"\x03\x03" + reply(auth407 + b"Proxy-Authenticate: NTLM\r\n\r\n") +
          reply(auth407 + b"Proxy-Authenticate: NTLM " + challenge + b"\r\n\r\n") + reply(auth407 + b"\r\n"))
    c.add("http502Twice", b"\x03\x00" + reply(b"HTTP/1.1 502 Bad Gateway\r\n\r\n") +
          reply(b"HTTP/1.1 502 Bad Gateway\r\n\r\n"))
    c.add("httpStatusFirst", b"\x03\x00" + reply(b"200 Connection established\r\n\r\n"))
    c.add("httpNoStatus", b"\x03\x00" + reply(b"HTTP/1.1 OK\r\n\r\n"))
    c.add("httpMoved", b"\x03\x00" + reply(b"HTTP/1.1 301 Moved\r\nLocation: x\r\n\r\n"))
    c.add("httpBodyInPieces", b"\x03\x01" + reply(auth407 + b"Proxy-Authenticate: Basic\r\nContent-Length: 20\r\n\r\n"
                                                 + b"0123456789", control=2) + reply(b"0123456789") + reply(ok))
    c.add("httpReset", b"\x03\x00" + reply(b"HTTP/1.1 2", control=8))
    c.add("httpRelayType", b"\x05\x00" + reply(ok))
    c.add("socks4Reset", b"\x00\x00" + reply(b"\x00\x5a", control=8))
    c.add("socks4Cut", b"\x00\x00" + reply(b"\x00\x5a\x00", control=1))
    c.add("socks5Refused", b"\x02\x00" + reply(b"\x05\xff"))
    c.add("socks5AuthRefused", b"\x02\x05" + reply(b"\x05\x02") + reply(b"\x01\x01"))
    c.add("socks5ConnectRefused", b"\x02\x00" + reply(b"\x05\x00") + reply(b"\x05\x05\x00\x01" + bytes(6)))
    c.add("socks5Version4", b"\x02\x00" + reply(b"\x04\x00"))
    c.add("socks5Reset", b"\x02\x00" + reply(b"\x05\x00") + reply(b"\x05\x00\x00", control=8))
    c.add("relayRefused", b"\x04\x00" + reply(b"\x05\x02") + reply(b"\x01\x02"))
    proxy_reply_more(c, ok, auth407, challenge)


def proxy_reply_more(c, ok, auth407, challenge):
    """Each reply code and address type, replies in pieces, cut and reset, and the HTTP answers
    a proxy may give besides the plain ones: bodies, split and over-long headers, odd status
    lines."""
    # SOCKS4 and 4A: granted, refused, no identd, identd disagreed, unknown; wrong version.
    for code in (0x5a, 0x5b, 0x5c, 0x5d, 0x00):
        c.add("socks4Code%02x" % code, b"\x00\x00" + reply(bytes([0, code]) + bytes(6)))
    c.add("socks4Version4", b"\x00\x00" + reply(b"\x04\x5a" + bytes(6)))
    c.add("socks4InBytes", b"\x00\x00" + reply(b"\x00\x5a\x48\xa8\x7f\x00\x00\x01", control=2))
    c.add("socks4Short", b"\x00\x00" + reply(b"\x00", control=1))
    c.add("socks4Silent", b"\x00\x00")
    c.add("socks4aRefused", b"\x01\x11" + reply(b"\x00\x5b" + bytes(6)))
    c.add("socks4LongReply", b"\x00\x00" + reply(b"\x00\x5a" + bytes(6) + b"tunnel data"))
    # SOCKS5: the method choices, the credential answer, every reply code, every address type.
    connect_ok = b"\x05\x00\x00\x01\x7f\x00\x00\x01\x48\xa8"
    for method in (0x01, 0x03, 0x80):
        c.add("socks5Method%02x" % method, b"\x02\x00" + reply(bytes([5, method])))
    c.add("socks5PasswordWithoutCredentials", b"\x02\x00" + reply(b"\x05\x02"))
    c.add("socks5AuthVersion5", b"\x02\x05" + reply(b"\x05\x02") + reply(b"\x05\x00") + reply(connect_ok))
    c.add("socks5AuthCut", b"\x02\x05" + reply(b"\x05\x02") + reply(b"\x01", control=1))
    c.add("socks5AuthDomainUser", b"\x02\x0f" + reply(b"\x05\x02") + reply(b"\x01\x00") + reply(connect_ok))
    for code in range(1, 10):
        c.add("socks5Reply%d" % code, b"\x02\x00" + reply(b"\x05\x00") + reply(bytes([5, code, 0, 1]) + bytes(6)))
    c.add("socks5AddressType2", b"\x02\x00" + reply(b"\x05\x00") + reply(b"\x05\x00\x00\x02" + bytes(6)))
    c.add("socks5EmptyName", b"\x02\x10" + reply(b"\x05\x00") + reply(b"\x05\x00\x00\x03\x00\x48\xa8"))
    c.add("socks5LongName", b"\x02\x10" + reply(b"\x05\x00") + reply(b"\x05\x00\x00\x03\xff" + b"n" * 255 + b"\x48\xa8"))
    c.add("socks5NameCut", b"\x02\x10" + reply(b"\x05\x00") + reply(b"\x05\x00\x00\x03\x0dtrade", control=1))
    c.add("socks5Ipv6InBytes", b"\x02\x00" + reply(b"\x05\x00", control=2) +
          reply(b"\x05\x00\x00\x04" + bytes(16) + b"\x48\xa8", control=2))
    c.add("socks5ReplyVersion4", b"\x02\x00" + reply(b"\x05\x00") + reply(b"\x04\x00\x00\x01" + bytes(6)))
    c.add("socks5ChoiceReset", b"\x02\x00" + reply(b"\x05", control=8))
    c.add("socks5AuthReset", b"\x02\x05" + reply(b"\x05\x02") + reply(b"\x01", control=8))
    c.add("socks5Silent", b"\x02\x00")
    c.add("relayInBytes", b"\x04\x00" + reply(b"\x05\x02", control=2) + reply(b"\x01\x00", control=2) +
          reply(b"\x05\x00\x00\x03\x0dtrade.example\x48\xa8", control=2))
    c.add("relayMethodNone", b"\x04\x00" + reply(b"\x05\x00") + reply(b"\x05\x00\x00\x01" + bytes(6)))
    # HTTP: a 407 whose page comes chunked (no length: nothing is skipped), header split across
    # reads, over-long headers, odd status lines, the answer sent before the request.
    c.add("http407Chunked", b"\x03\x01" + reply(auth407 + b"Proxy-Authenticate: Basic\r\nTransfer-Encoding: chunked"
                                                b"\r\n\r\n5\r\nhello\r\n0\r\n\r\n") + reply(ok))
    c.add("http407ChunkedClose", b"\x03\x01" + reply(auth407 + b"Proxy-Authenticate: Basic\r\nTransfer-Encoding: "
                                                     b"chunked\r\nProxy-Connection: close\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
                                                     control=1) + reply(ok))
    chunked407 = auth407 + b"Proxy-Authenticate: Basic\r\nTransfer-Encoding: gzip, chunked\r\n\r\n"
    for name, page in (("Extensions", b"5;a=b ; c\r\nhello\r\nA \r\n0123456789\r\n0\r\n\r\n"),
                       ("Trailer", b"3\r\nabc\r\n0\r\nX-A: 1\r\nX-B: 2\r\n\r\n"),
                       ("BareLf", b"3\nabc\n0\n\n"), ("UpperHex", b"1F\r\n" + b"x" * 31 + b"\r\n0\r\n\r\n"),
                       ("NotHex", b"zz\r\n"), ("DataRunsOn", b"2\r\nabc\r\n"), ("Huge", b"F" * 17 + b"\r\n"),
                       ("NoSize", b";x\r\n")):
        c.add("http407Chunked" + name, b"\x03\x01" + reply(chunked407 + page) + reply(ok))
    c.add("http407ChunkedInBytes", b"\x03\x01" + reply(chunked407 + b"4\r\nwxyz\r\n0\r\n\r\n", control=2) +
          reply(ok))
    c.add("http407NtlmBodyLength", b"\x03\x03" + reply(auth407 + b"Proxy-Authenticate: NTLM\r\nContent-Length: 5\r\n\r\n"
                                                       b"abcde") + reply(auth407 + b"Proxy-Authenticate: NTLM " +
                                                                          challenge + b"\r\nContent-Length: 2\r\n\r\nok") +
          reply(ok))
    c.add("http407BodyCut", b"\x03\x01" + reply(auth407 + b"Proxy-Authenticate: Basic\r\nContent-Length: 900\r\n\r\n"
                                                b"short", control=1))
    c.add("http407HugeLength", b"\x03\x01" + reply(auth407 + b"Content-Length: 99999999999999999999\r\n\r\n", control=1))
    c.add("http407LengthNotNumber", b"\x03\x01" + reply(auth407 + b"Proxy-Authenticate: Basic\r\nContent-Length: x\r\n"
                                                        b"\r\n") + reply(ok))
    c.add("httpHeaderSplit", b"\x03\x00" + reply(b"HTTP/1.1 200 Connection est") + reply(b"ablished\r\n\r", control=4) +
          reply(b"\n", control=4))
    c.add("httpHeaderInBytes", b"\x03\x01" + reply(auth407 + b"Proxy-Authenticate: Basic\r\n\r\n", control=2) +
          reply(ok, control=2))
    long_line = b"X-Filler: " + b"f" * 8000 + b"\r\n"
    # No seed runs past the 64 KiB header limit: libFuzzer takes the longest seed as its
    # length limit, and inputs that long cut the campaign's runs by a third. The unit tests
    # cover that limit.
    c.add("httpHeaderLong", b"\x03\x00" + reply(b"HTTP/1.1 200 OK\r\n" + long_line[:4000] + b"\r\n\r\n"))
    for name, line in (("Http10", b"HTTP/1.0 200 OK"), ("NoReason", b"HTTP/1.1 200"), ("Lower", b"http/1.1 200 ok"),
                       ("Status0", b"HTTP/1.1 000 Zero"), ("Huge", b"HTTP/1.1 99999999999 Big"),
                       ("Letters", b"HTTP/1.1 abc def"), ("OnlyVersion", b"HTTP/1.1"), ("Tab", b"HTTP/1.1\t200 OK"),
                       ("Empty", b""), ("Status100", b"HTTP/1.1 100 Continue"), ("Status403", b"HTTP/1.1 403 Forbidden")):
        c.add("httpStatus" + name, b"\x03\x00" + reply(line + b"\r\n\r\n"))
    c.add("httpBareLf", b"\x03\x00" + reply(b"HTTP/1.1 200 OK\n\n", control=1))
    c.add("httpBeforeRequest", b"\x03\x00" + reply(ok, control=4))
    c.add("http407ThenClosed", b"\x03\x01" + reply(auth407 + b"Proxy-Authenticate: Basic\r\nConnection: close\r\n\r\n",
                                                   control=1) + reply(b"", control=1))
    c.add("http407BasicThen502", b"\x03\x01" + reply(auth407 + b"Proxy-Authenticate: Basic\r\n\r\n") +
          reply(b"HTTP/1.1 502 Bad Gateway\r\nProxy-Connection: close\r\n\r\n", control=1) + reply(ok))
    c.add("http407SchemesListed", b"\x03\x03" + reply(auth407 + b"Proxy-Authenticate: Digest realm=x\r\n"
                                                      b"proxy-authenticate:   ntlm\r\nPROXY-AUTHENTICATE: basic\r\n\r\n") +
          reply(auth407 + b"Proxy-Authenticate: Basic realm=y\r\nProxy-Authenticate: NTLM " + challenge + b"\r\n\r\n") +
          reply(ok))
    c.add("http407NtlmBadChallenge", b"\x03\x03" + reply(auth407 + b"Proxy-Authenticate: NTLM\r\n\r\n") +
          reply(auth407 + b"Proxy-Authenticate: NTLM !!!notbase64\r\n\r\n") + reply(auth407 + b"\r\n"))
    c.add("http407NtlmNoCredentials", b"\x03\x00" + reply(auth407 + b"Proxy-Authenticate: NTLM\r\n\r\n") +
          reply(auth407 + b"Proxy-Authenticate: NTLM " + challenge + b"\r\n\r\n") + reply(ok))
    c.add("httpRelay502", b"\x05\x00" + reply(b"HTTP/1.1 502 Bad Gateway\r\n\r\n") +
          reply(b"HTTP/1.1 502 Bad Gateway\r\n\r\n"))
    # Several schemes before the one answered: the search over them runs four lines a step.
    for n in range(4, 8):
        schemes = b"".join(b"Proxy-Authenticate: Scheme%d\r\n" % i for i in range(n))
        c.add("http407Schemes%d" % n, b"\x03\x03" + reply(auth407 + schemes + b"Proxy-Authenticate: NTLM\r\n\r\n") +
              reply(auth407 + schemes + b"Proxy-Authenticate: NTLM " + challenge + b"\r\n\r\n") + reply(ok))
    c.add("socks4BeforeRequest", b"\x00\x00" + reply(b"\x00\x5a" + bytes(6), control=4))
    c.add("socks5BeforeRequest", b"\x02\x00" + reply(b"\x05\x00", control=4) + reply(connect_ok, control=4))
    c.add("httpReset407", b"\x03\x01" + reply(auth407 + b"Proxy-Authenticate: Basic\r\n", control=8))


def frame(name=b"", ident=0, wparam=0, lparam=0, data=b""):
    return (struct.pack("<IHHIQqI", 0x4D585643, 1, len(name), ident, wparam, lparam, len(data)) + name + data)


def local_message():
    c = Corpus("local_message")
    activate = frame(b"OSTREL_ACTIVATE_INSTANCE", data=b"Ostrel\0" + gbk("用户登录").decode("gbk").encode("utf-8"))
    command = "Ostrel /selwnd=\\股票\\买入".encode("utf-8")
    c.add("activate", b"\x00\x00" + chunk(command) + activate)
    c.add("activateInPieces", b"\x01\x07" + chunk(command) + activate)
    c.add("exit", b"\x00\x00" + chunk(b"Ostrel") + frame(b"WM_CALVOX_EXIT_SETUP"))
    c.add("restartAndCopyData", b"\x00\x05" + chunk(b"Ostrel\0Login") + frame(b"WM_CALVOX_SETUP_RESTART") +
          frame(ident=0x4A, wparam=7, lparam=-1, data=b"cmd=open&path=\\x"))
    c.add("unknownName", b"\x00\x00" + chunk(b"") + frame(b"WM_SOMETHING_ELSE", data=b"x"))
    c.add("cutFrame", b"\x00\x03" + chunk(b"") + activate[:40])
    c.add("badMagic", b"\x00\x00" + chunk(b"") + b"XXXX" + activate[4:])


def zelt_packet(kind, body=b""):
    return struct.pack("<II", kind, 8 + len(body)) + body


def zelt_link():
    """The market-data client's packets as the peer and the link's tests write them: every kind
    the link hands on, in one write, over several, and with heads that cannot be right."""
    c = Corpus("zelt_link")
    def script(switches, *writes):
        return bytes([switches]) + b"".join(chunk(w) for w in writes)

    name = gbk("行情终端 V7.10")
    version = zelt_packet(8030, struct.pack("<i", -2) + name + b"\x00AB" + b"\x7f" * (114 - len(name) - 3))
    account = zelt_packet(8020, struct.pack("<IIII", 20261215, 93000, 880001, 0) + bytes(16))
    client = zelt_packet(8040, bytes(24) + struct.pack("<I", 5) + b"order")
    client_empty = zelt_packet(8040, b"\x11" * 28)
    client2 = zelt_packet(8150, bytes(24) + struct.pack("<I", 1) + bytes(20))
    value = zelt_packet(8050, struct.pack("<I", 7) + bytes(16))
    value_zero = zelt_packet(8050, bytes(4))
    query = zelt_packet(8130, bytes(16))
    commands = zelt_packet(8200, b"\x22" * 3) + zelt_packet(8201, b"x") + zelt_packet(8202, b"\x01")
    every_kind = (account + version + client + client_empty + client2 + value + value_zero + query + commands +
                  zelt_packet(8202, b"\x00") + zelt_packet(8130) + zelt_packet(8110, bytes(40)))
    c.add("everyKind", script(0, every_kind))
    for switches, label in ((1, "LoggedOut"), (2, "Locked"), (4, "NoView"), (8, "NoWindow")):
        c.add("everyKind" + label, script(switches, every_kind))
    c.add("onePacketAWrite", script(0, *[account, version, client, value, query, commands]))
    body = bytes((i * 7 + i // 251) & 0xFF for i in range(300))
    long_packet = zelt_packet(8150, body)
    c.add("overThreeReads", script(0, long_packet[:5], long_packet[5:100], long_packet[100:]))
    c.add("twoInOneRead", script(0, client_empty + commands[:11]))
    c.add("versionShort", script(0, zelt_packet(8030, b"short")))
    c.add("largeAnnounced", script(0, struct.pack("<II", 8040, 1048576) + bytes(4000)))
    for size in (7, 0, 104857601):
        c.add("badHead%d" % size, script(0, struct.pack("<II", 8040, size)))
    c.add("badHeadAfterPackets", script(0, value + query, struct.pack("<II", 8040, 3) + bytes(16), account))
    c.add("reset", script(0x10, account + client[:20]))


def zelt_announcement():
    c = Corpus("zelt_announcement")
    texts = []
    for line in open(os.path.join(ROOT, "tests/Business/Corvana/MarketLink/ZeltAnnouncementTest.cpp"), encoding="utf-8"):
        if re.search(r'^\s*\{"[A-Za-z]+", "', line):
            texts.append(c_literals_line(line)[1])
    texts += [b"BROKERID:10;IP:127.0.0.1;PORT:31005\x00", b"BROKERID:10;IP:127.0.0.1;PORT:31005\x00IP:10.0.0.1",
              b"IP:192.168.1.20;PORT:31005", b"IP:localhost;PORT:31005", b"IP:127.0.0.1;PORT:0",
              b"IP:127.0.0.1;PORT:65536", b"IP:127.255.255.254 PORT:65535", b"BROKERID:;IP:127.0.0.1;PORT:1",
              b"IP:127.0.0.1;PORT:99999"]
    for text in texts:
        c.add("text", text)


def ping_answer_bytes(sequence=0, code=601, body=bytes(8), length=None):
    return struct.pack("<HII", code, len(body) if length is None else length, sequence) + bytes(22) + body


def copy_data_command():
    c = Corpus("copy_data_command")
    for line in open(os.path.join(ROOT, "tests/Business/Corvana/TradeView/CopyDataCommandTest.cpp"), encoding="utf-8"):
        literals = re.findall(r'"((?:[^"\\]|\\.)*)"', line)
        if re.search(r'^\s*\{"[A-Za-z]+", "', line) and len(literals) > 1:
            c.add("text", gbk(literals[1].replace("\\\\", "\\")))
    c.add("terminated", b"cancelorder,600000\x00junk")


def policy_trace_answer():
    c = Corpus("policy_trace_answer")
    for line in open(os.path.join(ROOT, "tests/Business/Corvana/CapitalFlow/PolicyTraceRequestsTest.cpp"),
                     encoding="utf-8"):
        for text in re.findall(r'R"\((.*?)\)"', line):
            for reader in range(4):
                c.add("answer%d" % reader, bytes([reader]) + text.encode("utf-8"))
    c.add("trace", b"\x03account=1&ticket=T&jsonStr=eyJ9")


def ping_answer():
    """The answers of the ping peer (601, an 8-byte body, the ping's number), in pieces, late,
    repeated, of other codes, and the ends of the connection."""
    c = Corpus("ping_answer")
    def write(control, piece):
        return bytes([control]) + chunk(piece)

    answer = ping_answer_bytes()
    c.add("one", b"\x00" + write(0x01, answer))
    c.add("fourInOrder", b"\x03" + b"".join(write(0x01 | (i << 4), answer) for i in range(4)))
    c.add("fourReversed", b"\x03" + b"".join(write(0x01 | (i << 4), answer) for i in (3, 2, 1, 0)))
    c.add("inPieces", b"\x01" + write(0x01, answer[:12]) + write(0, answer[12:35]) + write(0, answer[35:]) +
          write(0x11, answer))
    c.add("headerInBytes", b"\x00" + write(0x01, answer[:10]) + b"".join(write(0, answer[i:i + 1]) for i in range(10, 24)) +
          write(0, answer[24:]))
    c.add("repeated", b"\x01" + write(0x01, answer) + write(0x01, answer) + write(0x11, answer))
    c.add("otherCode", b"\x00" + write(0x01, ping_answer_bytes(code=602)))
    c.add("unknownNumber", b"\x00" + write(0, ping_answer_bytes(sequence=0x7FFFFFFF)))
    c.add("longBody", b"\x01" + write(0x01, ping_answer_bytes(body=bytes(4000))) + write(0x11, answer))
    c.add("emptyBody", b"\x00" + write(0x01, ping_answer_bytes(body=b"")))
    c.add("bodyOverLimit", b"\x01" + write(0x01, ping_answer_bytes(length=65537)) + write(0x11, answer))
    c.add("bodyAtLimit", b"\x00" + write(0x01, ping_answer_bytes(length=65536) + bytes(4000)))
    c.add("hangUpMidAnswer", b"\x00" + write(0x05, answer[:20]))
    c.add("resetAfterAnswer", b"\x01" + write(0x09, answer) + write(0x11, answer))
    c.add("silent", b"\x02")


def code_table_answer(market, codes, version, has_table=True, kind=22, count=None, values=None):
    """As the trading-server peer answers 503: the head, then 56-byte entries."""
    word = market.encode()
    values = values if values is not None else (version, len(codes), 0, 0, 0)
    head = (word.ljust(4, b"\0")[:4] + struct.pack("<H", kind) + bytes([1 if has_table else 0]) + b"\0\0" +
            struct.pack("<I", len(codes) if count is None else count) + struct.pack("<5I", *values))
    head = head.ljust(45, b"\0")
    if not has_table:
        return head
    entries = b""
    for code, value, suffix in codes:
        e = bytearray(56)
        e[0:4] = word[:4]
        key = (word + code)[:37]
        e[4:4 + len(key)] = key
        e[42:46] = struct.pack("<i", value)
        if suffix:
            e[47] |= 0x80
            e[52] |= 0x02
        entries += bytes(e)
    return head + entries


def peer_code_tables():
    tables = {}
    for path in sorted(glob.glob(os.path.join(ROOT, "tests/peers/TradingServer/fixtures/demo/codes/*.txt"))):
        market = os.path.splitext(os.path.basename(path))[0]
        version, codes = 0, []
        for line in open(path, encoding="utf-8"):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = line.split("|")
            if parts[0] == "version":
                version = int(parts[1])
            else:
                codes.append((parts[0].encode(), int(parts[1]), len(parts) > 2 and parts[2] == "U"))
        tables[market] = (version, codes)
    return tables


def code_table():
    c = Corpus("code_table")
    def answer(which, body):
        return bytes([which]) + chunk(body)

    tables = peer_code_tables()
    order = ["SHHQ", "SZHQ", "BJHQ"]
    login = b""
    for i, market in enumerate(order):
        version, codes = tables[market]
        body = code_table_answer(market, codes, version)
        c.add("peer" + market, answer(i + 1, body))
        login += answer(i + 1, body)
    c.add("peerLogin", login)
    version, codes = tables["SHHQ"]
    c.add("secondLoginNoTable", login + answer(1, code_table_answer("SHHQ", codes, version, has_table=False)))
    changed = [(code, value, not suffix) for code, value, suffix in codes]
    c.add("secondLoginChanged", login + answer(1, code_table_answer("SHHQ", changed, version + 1)))
    c.add("notListed", answer(2, code_table_answer("SZHQ", [(b"000001", 99999998, False), (b"000002", -1, True)], 1)))
    c.add("sameKeyTwice", answer(3, code_table_answer("BJHQ", [(b"430047", 99999999, False),
                                                              (b"430047", 99999999, True)], 1)))
    c.add("countAboveEntries", answer(1, code_table_answer("SHHQ", codes, version, count=len(codes) + 1)))
    c.add("countHuge", answer(1, code_table_answer("SHHQ", codes[:1], version, count=0xFFFFFFFF)))
    c.add("otherKind", answer(1, code_table_answer("SHHQ", codes, version, kind=23)))
    c.add("keyFillsItsField", answer(1, code_table_answer("SHHQ", [(b"6" * 40, 99999999, True)], 1)))
    c.add("otherRequest", answer(9, code_table_answer("SHHQ", codes, version)) + answer(0, b""))
    c.add("headOnly", answer(2, code_table_answer("SZHQ", [], 0)[:45]) + answer(2, b"SZHQ"))


def secret_plain(entries, count=None):
    out = struct.pack("<I", len(entries) if count is None else count)
    for name, value in entries:
        out += struct.pack("<I", len(name)) + name + struct.pack("<I", len(value)) + value
    return out


def secret_store():
    """The store's plain text as the store's tests fill it, sealed by the target with a key
    file, and files that are no store of ours."""
    c = Corpus("secret_store")
    key = bytes(range(32))
    def files(switches, store, key=key):
        return bytes([switches]) + chunk(key) + store

    c.add("proxyPassword", files(1, secret_plain([(b"proxy", b"SecREt01")])))
    c.add("twoValues", files(1, secret_plain([(b"a", b"second secret"), (b"b", b"with\0zero")])))
    c.add("emptyName", files(1, secret_plain([(b"", b"value"), (b"proxy", b"")])))
    c.add("empty", files(1, secret_plain([])))
    c.add("countAboveEntries", files(1, secret_plain([(b"proxy", b"x")], count=3)))
    c.add("nameCut", files(1, secret_plain([(b"proxy", b"SecREt01")])[:10]))
    c.add("lengthHuge", files(1, struct.pack("<II", 1, 0xFFFFFFF0) + b"proxy"))
    c.add("looseModes", files(3, secret_plain([(b"a", b"first secret")])))
    c.add("storeIsALink", files(5, secret_plain([(b"a", b"v")])))
    c.add("shortKey", files(1, secret_plain([(b"a", b"v")]), key=key[:31]))
    c.add("notOurs", files(0, bytes(range(64)) + bytes(32)))
    c.add("tooShort", files(0, bytes(47)))
    c.add("oddLength", files(0, bytes(16 + 17 + 32)))
def group_head(direction, group_id, date, items, kind=0, deleted=0):
    head = bytearray(289)
    struct.pack_into("<iiH", head, 0, -1, group_id, 0)
    struct.pack_into("<I", head, 57, date)
    struct.pack_into("<H", head, 69, direction)
    head[74] = deleted
    head[87] = kind
    struct.pack_into("<I", head, 285, items)
    return bytes(head)


def signal_item(buy, code, date, group_id, size=8620, flags=0):
    item = bytearray(size)
    struct.pack_into("<IiI", item, 0, date, group_id, 1)
    struct.pack_into("<H", item, 30, flags)
    item[78:78 + len(code)] = code
    struct.pack_into("<I", item, 104, 1 if buy else 0)
    if buy:
        struct.pack_into("<qq", item, 116, 100, 100000)
    elif size == 1430:
        struct.pack_into("<Ii", item, 284, 1, 500)   # stop loss in use
        struct.pack_into("<Ii", item, 1196, 1, 3)    # overtime in use
    else:
        item[152] = 0x11
        struct.pack_into("<Ii", item, 156 + 32, 0, 0)
    return bytes(item)


def group_file(version, count, records):
    return struct.pack("<I", 15) + version.ljust(11, b"\0") + struct.pack("<I", count) + b"".join(records)


def policy_group_file():
    c = Corpus("policy_group_file")
    buy = group_head(0, 93000001, 20261215, 1) + signal_item(True, b"600000", 20261215, 93000001)
    sell = group_head(1, 93000002, 20261216, 1) + signal_item(False, b"000001", 20261216, 93000002)
    server = group_head(0, 93000003, 20261215, 1) + signal_item(True, b"600001", 20261215, 93000003, flags=1)
    deleted = group_head(1, 93000004, 20261215, 1, deleted=1) + signal_item(False, b"000002", 20261215, 93000004)
    legacy = group_head(1, 93000005, 20190523, 2) + signal_item(False, b"600002", 20190523, 93000005, 1430) + \
        signal_item(True, b"600003", 20190523, 93000005, 1430)
    c.add("groups", b"\x00" + group_file(b"2020.05.31", 4, [buy, sell, server, deleted]))
    c.add("groupsKeptDeleted", b"\x02" + group_file(b"2020.05.31", 4, [buy, sell, server, deleted]))
    c.add("olderVersion", b"\x00" + group_file(b"2019.05.23", 1, [legacy]))
    c.add("countFourBillion", b"\x00" + group_file(b"2020.05.31", 4000000000, [buy]))
    c.add("countAboveTheRecords", b"\x00" + group_file(b"2020.05.31", 10000, [buy, sell])[:19 + 289 + 8620 + 400])
    c.add("sixteenOrders", b"\x00" + group_file(b"2020.05.31", 2, [group_head(0, 1, 20261215, 16) + buy[289:], buy]))
    c.add("foreignVersion", b"\x00" + group_file(b"2020.05.30", 1, [buy]))
    body = b"\x01" * 40
    record = struct.pack("<iII", 93000001, 20261215, len(body)) + bytes(80) + body
    empty = struct.pack("<iII", 93000002, 20261215, 0) + bytes(80)
    c.add("imports", b"\x01" + group_file(b"2019.05.23", 3, [record, empty, record]))
    c.add("importCountFourBillion", b"\x01" + group_file(b"2019.05.23", 4000000000, [record]))
    c.add("importBodyPastTheEnd", b"\x01" + group_file(b"2019.05.23", 2, [record, record[:100]]))


def order_settings_file():
    c = Corpus("order_settings_file")
    held = bytearray(102)
    held[20] = 5
    held[35:39] = b"\x32\x26\x71\x07"
    record = bytearray(range(1, 103))
    head = lambda version, length: struct.pack("<I", 15) + version.ljust(11, b"\0") + struct.pack("<I", length)
    c.add("version2", bytes(held) + head(b"2.0", 102) + bytes(record))
    c.add("version2Length100", bytes(held) + head(b"2.0", 100) + bytes(record[:100]))
    c.add("version1", bytes(held) + head(b"1.0", 20) + bytes(record[:20]))
    c.add("version2Short", bytes(held) + head(b"2.0", 102) + bytes(record[:50]))
    c.add("foreign", bytes(held) + head(b"3.0", 102) + bytes(record))
    c.add("emptyFile", bytes(held))


def pre_embed_record(market, code, name, buy, price, qty, date=20240607, fund=880001):
    """A pre-placed order of the book file: 120 bytes, little-endian, the gaps zero."""
    data = bytearray(120)
    struct.pack_into("<i", data, 0, date)
    data[4] = ord(market)
    data[6:6 + len(b"A123456789")] = b"A123456789"
    struct.pack_into("<q", data, 24, fund)
    data[32:32 + len(code)] = code
    name = gbk(name)[:40]
    data[41:41 + len(name)] = name
    struct.pack_into("<i", data, 84, buy)
    data[88] = ord("B")
    struct.pack_into("<d", data, 96, price)
    struct.pack_into("<ii", data, 104, qty, 10)
    data[112] = ord("0")
    return bytes(data)


def stock_order_files():
    c = Corpus("stock_order_files")
    records = [pre_embed_record("1", b"600000", "浦发银行", 1, 10.5, 100),
               pre_embed_record("0", b"000001", "平安银行", 0, 12.34, 2000),
               pre_embed_record("1", b"510300", "沪深300ETF", 1, 3.912, 500000)]
    book = b"".join(records)
    c.add("book", b"\x00" + book)
    c.add("bookEmpty", b"\x00")
    c.add("bookCutInsideTheLastRecord", b"\x00" + book[:300])
    c.add("bookCutInsideTheFirstRecord", b"\x00" + book[:57])
    # The flash-order settings: a fixed quantity, a ratio, a short file, fields out of range.
    for name, fields in [("fixed", (0, 1000, 60)), ("ratio", (1, 0, 35)), ("outOfRange", (7, -5, 500))]:
        c.add("flash" + name.capitalize(), b"\x01" + struct.pack("<iii", *fields))
    c.add("flashShort", b"\x01" + struct.pack("<i", 1))
    c.add("flashLong", b"\x01" + struct.pack("<iii", 0, 300, 60) + bytes(20))


def risk_tip_settings():
    c = Corpus("risk_tip_settings")
    with open(os.path.join(ROOT, "tests/peers/TradingServer/fixtures/demo/public/RiskTipInfo.ini"), "rb") as f:
        demo = f.read()
    c.add("demo", demo)
    c.add("demoCrLf", demo.replace(b"\n", b"\r\n"))
    c.add("plain", b"[RiskTip]\nRiskTipBookType=1\nRiskTipBookVersion=2\nIsOpenRiskTipBook=0\nRiskTips=read\n")
    c.add("longValues", b"[RiskTip]\nURL=" + b"h" * 300 + b"\nSDX_PARAM= 4 , 1.0 \nBSD_PARAM=" + gbk("版本") * 140 +
          b"\n[BaseFundRiskTip]\nRiskTipBookSignType=" + gbk("类型") * 140 + b"\n")
    c.add("noTips", b"[RiskTip]\nUSE_TEST_URL=1\nF_OP_USER=op\n")


def registry_store():
    c = Corpus("registry_store")
    key = b"Software\\Velmora\\Ostrel\\Settings"
    store = (b"[" + key + b"]\narg.selwnd=s:/selwnd=" + gbk("\\股票\\买入").replace(b"\\", b"\\\\") +
             b"\nshowCmd=d:3\n\n[Software\\Velmora\\Ostrel\\Placement]\nleft=d:10\ntop=d:20\n\n")
    for i, (k, name, text, data) in enumerate([
            (key, b"arg.selwnd", b"/selwnd=\\x", store),
            (key, b"SHOWCMD", b"", store),
            (b"Software\\New", b"name", b"two\nlines\\ and \r", store),
            (key, b"n", b"v", b"[" + key + b"]\r\nn=s:a\\\\b\\nc\r\nn=s:second\r\n[x=y]\n=s:nameless\n"),
            (key, b"n", b"v", b"no key yet\nn=s:v\n[]\nn=d:99999999999\n[" + key + b"]\n"),
            (b"bad]key", b"n", b"v", store)]):
        c.add("store%d" % i, chunk(k) + chunk(name) + chunk(text) + data)


def policy_options():
    c = Corpus("policy_options")
    sizes = {1020: 17, 1040: 14, 1042: 16, 1043: 16, 1050: 15, 1060: 19, 1070: 18, 1090: 16, 1150: 36,
             50001: 10, 50003: 17, 50004: 16, 50005: 9, 50006: 28, 1130: 42, 1110: 19}

    def block(kind, body, role=0):
        body = body.ljust(sizes[kind], b"\0")
        return struct.pack("<HHBB", kind, len(body), 0, role) + body

    def record(switches, policy, blocks, cost=100000, close=100000, extra=b"", count=None):
        n = len(blocks) if count is None else count
        return struct.pack("<BHHII", switches, policy, n, cost, close) + b"".join(blocks) + extra

    line = lambda price, kind=1: block(1060, struct.pack("<BBq", 0, kind, price), 1)
    rise = lambda rate, kind, role=1: block(1040, struct.pack("<fBB", rate, 0, kind), role)
    price = lambda kind, add, next_op=0: block(1070, struct.pack("<BBqB", next_op, kind, add, 1))
    take_profit = [line(105000), price(10, 500), price(30, 0, 1), block(1090, struct.pack("<fI", 0.5, 30))]
    c.add("takeProfit", record(1, 30, take_profit))
    c.add("stopLossShanghai", record(1, 20, [line(95000, 2), price(10, -300), price(40, 0, 1),
                                             block(1090, struct.pack("<fI", 0.35, 20)),
                                             block(50004, struct.pack("<II", 20261201, 100512)),
                                             block(50006, struct.pack("<BBffBBff", 30, 20, .01, .02, 30, 20, .03, .04))]))
    c.add("stopLossShenzhen", record(5, 20, [price(50, 200), price(30, 0, 1)]))
    c.add("fallBack1", record(1, 40, [rise(0.05, 1), rise(0.09, 2, 2), block(1050, struct.pack("<Bf", 0, 0.0123), 1),
                                      line(103000)]))
    c.add("fallBack2", record(1, 110, [block(1042, struct.pack("<fBB", 0.02, 0, 1), 1),
                                       block(1042, struct.pack("<fBB", 0.04, 0, 2), 1)]))
    c.add("fallBack3", record(5, 140, [block(1043, struct.pack("<fBB", 0.03, 0, 2), 1), rise(0.1, 2)]))
    c.add("extended", record(1, 50, [block(1020, struct.pack("<BII", 1, 100000, 140000), 1),
                                     block(50003, struct.pack("<BII", 0, 93000, 113000))]))
    c.add("overtimeRange", record(1, 100, [line(102000), block(50001, struct.pack("<H", 7)),
                                           block(1150, struct.pack("<qqI", 95000, 110000, 143000), 1)]))
    c.add("rangeWithoutClose", record(1, 60, [block(1150, struct.pack("<qqI", 95000, 110000, 143000), 1)], close=0))
    c.add("buy", record(0, 10, [line(104500, 3), block(50005, b"\x01"), block(1110, struct.pack("<H", 2)),
                                block(1130, struct.pack("<qq", 100000, 120000)), price(10, -300)]))
    c.add("repo", record(2, 150, [line(25000, 3), block(50005, b"\x01")]))
    whole = b"".join(take_profit)
    c.add("blockLongerThanData", record(1, 30, [], extra=whole[:27] + b"\xff" + whole[28:], count=4))
    c.add("zeroLength", record(1, 30, [], extra=whole[:2] + b"\0\0" + whole[4:], count=4))
    c.add("runEndsOneByteEarly", record(1, 30, take_profit, extra=b"\0"))
    c.add("runEndsOneByteLate", record(1, 30, [], extra=whole[:-1], count=4))
    c.add("headCut", record(1, 30, take_profit, count=5))
    c.add("unknownType", record(3, 999, [block(1060, b"")]))


def policy_answers():
    c = Corpus("policy_answers")
    date = 20261215

    def pieces(switches, *bodies):
        return bytes([switches]) + b"".join(struct.pack("<H", len(b)) + b for b in bodies)

    def policy(group, pid):
        options = struct.pack("<HHBB", 50005, 9, 0, 0) + bytes(9)
        head = struct.pack("<qqIiBHIIBH", 0, 0, date, group, 1, pid, 93000, 150000, 30, pid * 100 & 0xFFFF)
        head = head.ljust(88, b"\0") + struct.pack("<HI", 1, len(options))
        return head.ljust(120, b"\0") + options

    def status(group, pid):
        return struct.pack("<IiH", date, group, pid).ljust(198, b"\0")

    def page_head(groups, last, page, cursor, nxt):
        return struct.pack("<IIBIII", date, groups, last, page, cursor, nxt).ljust(37, b"\0")

    def list_group(group, pids):
        record = struct.pack("<qIi", 0, date, group).ljust(300, b"\0")
        return record + struct.pack("<I", len(pids)) + bytes(8) + b"".join(policy(group, p) + status(group, p) for p in pids)

    def status_group(group, pids):
        record = struct.pack("<Ii", date, group).ljust(175, b"\0")
        return record + struct.pack("<I", len(pids)) + bytes(8) + b"".join(status(group, p) for p in pids)

    c.add("groupListTwoPages", pieces(0, page_head(1, 0, 0, 0, 5) + list_group(1001, [1, 2]),
                                      page_head(1, 1, 1, 5, 0) + list_group(1002, [1])))
    c.add("statusList", pieces(1, page_head(2, 1, 0, 0, 0) + status_group(1001, [1]) + status_group(1002, [])))
    order = lambda serial, group, pid: struct.pack("<IIiH", date, serial, group, pid).ljust(136, b"\0")
    c.add("ordersTwoPages", pieces(2, struct.pack("<IB", 2, 0).ljust(21, b"\0") + order(9, 1001, 1) + order(7, 1001, 2),
                                   struct.pack("<IB", 1, 1).ljust(21, b"\0") + order(12, 1002, 1)))
    c.add("groupInfo", pieces(3, struct.pack("<IiI", date, 1001, 1).ljust(28, b"\0") + status(1001, 1) + policy(1001, 1)))
    c.add("policyInfo", pieces(4, struct.pack("<II", date, 1).ljust(24, b"\0") + struct.pack("<qIi", 0, date, 1001).ljust(300, b"\0")))
    c.add("holidays", pieces(5, bytes(16) + struct.pack("<III", 2, 20261225, 20270101)))
    history = lambda total, offset, data: struct.pack("<IIII", date - 1, total, offset, len(data)).ljust(49, b"\0") + data
    c.add("historyTwoPages", pieces(6, history(10, 0, bytes(range(4))), history(10, 4, bytes(range(6)))))
    c.add("historyPastTotal", pieces(6, history(5, 0, bytes(8)), struct.pack("<I", 1)))
    c.add("rejection", pieces(7 | 8, struct.pack("<i", -7).ljust(20, b"\0") + "btNewestIsLineType".encode()))
    c.add("errorAnswer", pieces(0 | 16, bytes(8) + "服务器忙".encode("gbk") + b"\0"))


def client_transfer():
    c = Corpus("client_transfer")

    def packet(kind, body=b""):
        return struct.pack("<II", kind, 8 + len(body)) + body

    def request(number, timeout, kind, body):
        return packet(8201, struct.pack("<BBII", number, timeout, len(body), kind) + bytes(16) + body)

    def text_request(text):
        data = gbk(text)
        return bytes(707) + struct.pack("<I", len(data) + 1) + bytes(16) + data + b"\0"

    def step(data, other=0):
        return bytes([other]) + chunk(data)

    def answer(how, data):
        return bytes([how]) + chunk(data)

    start = step(packet(8200, struct.pack("<I", 3)))
    end = step(packet(8202, bytes(16)))
    local = b"".join(step(request(n, 0, kind, struct.pack("<QII", 0, 20261215, 0) if kind == 8160 else
                                  struct.pack("<QQ", 0, 880001)))
                     for n, kind in ((1, 8160), (2, 8170), (3, 8180)))
    c.add("localRequests", start + local + end)
    funds = step(request(1, 30, 410502, text_request("FUN=410502&TBL_IN=fundid;880001;")))
    c.add("textQueryAnswered", start + funds + answer(0, gbk("FUN=410502&TBL_OUT=fundid,fundbal;880001,12.5;")) + end)
    c.add("groupListAnswered", start + step(request(1, 5, 6110, bytes(24))) + answer(0, bytes(40)) + end)
    c.add("errorAnswer", start + step(request(1, 5, 6120, bytes(24))) + answer(1, bytes(8) + gbk("无此账户") + b"\0") + end)
    c.add("timedOut", start + step(request(1, 1, 6131, bytes(20))) + answer(3, b"") + end)
    c.add("refusedOrder", start + step(request(1, 0, 410411, text_request("FUN=410411"))) + end)
    c.add("otherAccount", start + step(request(1, 0, 8180, bytes(16)), 1) + step(packet(8202, bytes(16)), 1))
    c.add("withoutRun", step(request(1, 0, 8180, bytes(16))) + step(packet(8050, bytes(20))))


def import_packets():
    c = Corpus("import_packets")

    def packet(kind, body, key=0):
        return struct.pack("<IIIII", kind, 36 + len(body), 7, 8, key) + bytes(16) + body

    signals = packet(8040, b"", 20240101)[:32] + struct.pack("<I", 2) + bytes(2 * 8620)
    signals = signals[:4] + struct.pack("<I", len(signals)) + signals[8:]
    c.add("signals", b"\x00" + signals)
    c.add("signalsCountPastTheEnd", b"\x00" + signals[:-1])

    def group(group_id, policies):
        head = bytearray(145)
        struct.pack_into("<II", head, 8, 20261215, group_id)
        head[30] = 1
        struct.pack_into("<I", head, 125, len(policies))
        body = bytes(head)
        for option_length in policies:
            policy = bytearray(120)
            struct.pack_into("<II", policy, 16, 20261215, group_id)
            struct.pack_into("<H", policy, 88, 1)
            struct.pack_into("<I", policy, 90, option_length)
            body += bytes(policy) + bytes(option_length)
        return body

    c.add("groups", b"\x01" + packet(8150, group(5, [8, 8]) + group(6, [4])))
    c.add("groupsOptionPastTheEnd", b"\x01" + packet(8150, group(5, [8]))[:-3])

    def history(groups):
        body = bytearray(718)
        body[:8] = b"HISTKEY1"
        body += bytes(136)
        for group_id, items in groups:
            record = bytearray(307)
            struct.pack_into("<II", record, 8, 20261214, group_id)
            record[30] = 1
            struct.pack_into("<I", record, 287, items)
            body += record
            for policy_id in range(1, items + 1):
                item = bytearray(322)
                struct.pack_into("<II", item, 16, 20261214, group_id)
                struct.pack_into("<H", item, 25, policy_id)
                struct.pack_into("<I", item, 90, 4)
                item[288] = 1
                status = bytearray(289)
                struct.pack_into("<II", status, 0, 20261214, 0)
                struct.pack_into("<I", status, 8, group_id)
                struct.pack_into("<H", status, 12, policy_id)
                body += bytes(item) + bytes(4) + bytes(status)
        head = bytearray(44)
        head[:8] = b"HISTKEY1"
        struct.pack_into("<I", head, 16, len(body))
        struct.pack_into("<II", head, 36, 1, len(groups))
        return bytes(head) + bytes(body)

    c.add("historySealed", b"\x06" + history([(801, 2), (802, 1)]))
    c.add("historyDigestWrong", b"\x02" + history([(801, 1)]))



DEMO = os.path.join(ROOT, "tests/peers/TradingServer/fixtures/demo")


def demo_text(name, date, time=100000):
    """A demo fixture with its date tokens ({today}, {today+N}, {tday-N}, {now}) read on date, as
    the trading-server peer reads them."""
    day = datetime.date(date // 10000, date // 100 % 100, date % 100)

    def token(match):
        word, sign, number = match.group(1), match.group(2), match.group(3)
        if word == "now":
            return "%06d" % time
        days = int(number or 0) * (-1 if sign == "-" else 1)
        if word == "today":
            moved = day + datetime.timedelta(days=days)
        else:
            moved, step = day, 1 if days > 0 else -1
            for _ in range(abs(days)):
                moved += datetime.timedelta(days=step)
                while moved.weekday() >= 5:
                    moved += datetime.timedelta(days=step)
        return moved.strftime("%Y%m%d")

    with open(os.path.join(DEMO, name), encoding="utf-8") as f:
        return re.sub(r"\{(today|tday|now)(?:([+-])(\d+))?\}", token, f.read().strip())


def policy_data_answers():
    """The data manager's downloads answered as the demo deployment answers them: the server's
    version, clock and holidays, the demo's funds, holdings, trades and delivery slips, the
    market static data of the demo's code tables and quotes, the execution records of the demo's
    conditional orders and the right query; then the same with pages, failures and time-outs."""
    c = Corpus("policy_data_answers")
    date, time = 20261215, 100000

    def answer(how, data):
        return bytes([how]) + chunk(data)

    def texts(function):
        return gbk(demo_text("answers/%s.txt" % function, date, time))

    def header(text):
        return text[:text.index(b";") + 1]

    policies = demo_text("policies.txt", date).splitlines()
    holidays = [int(line.split()[1]) for line in policies if line.startswith("holiday ")]
    orders = [line.split()[1:] for line in policies if line.startswith("order ")]
    quotes = {}
    for line in demo_text("quotes.txt", date).splitlines():
        if not line.startswith("#"):
            parts = line.split("|")
            quotes[parts[0]] = float(parts[1])

    def static_answer(market, kind, changed=True, day=date):
        """503: market word, kind, content flag, count, data date, tag, then the records (code
        table: id, market word, code, name, value, risk bits; opening: id, previous close)."""
        head = bytearray(45)
        head[0:4] = market.encode()
        struct.pack_into("<H", head, 4, kind)
        struct.pack_into("<I", head, 13, day)
        head[17:33] = b"DEMO-STATIC-TAG\0"
        if not changed:
            return bytes(head)
        head[6] = 1
        records = b""
        codes = [line.split("|") for line in demo_text("codes/%s.txt" % market, date).splitlines()
                 if not line.startswith(("#", "version|"))]
        for number, parts in enumerate(codes, 1):
            code = parts[0]
            if kind == 6:
                record = bytearray(48)
                struct.pack_into("<I", record, 0, number)
                record[4:8] = market.encode()
                record[8:8 + len(code)] = code.encode()
                named = os.path.join(DEMO, "answers/410203@%s.txt" % code)
                if os.path.exists(named):
                    name = gbk(demo_text("answers/410203@%s.txt" % code, date).split(";")[1].split(",")[2])[:20]
                    record[21:21 + len(name)] = name
                struct.pack_into("<I", record, 42, int(parts[1]))
                record[47] = 0x10 if len(parts) > 2 else 0
            else:
                record = struct.pack("<If", number, quotes.get(code, 0.0)).ljust(20, b"\0")
            records += bytes(record)
        struct.pack_into("<I", head, 9, len(codes))
        return bytes(head) + records

    def exec_answer(done=True):
        records = b""
        for _, day, serial, group, policy in orders:
            record = bytearray(136)
            struct.pack_into("<IIIH", record, 0, int(day), int(serial), int(group), int(policy))
            order_id = str(1000 + int(serial)).encode()
            record[91:91 + len(order_id)] = order_id
            records += bytes(record)
        return struct.pack("<IB", len(orders), 1 if done else 0).ljust(21, b"\0") + records

    def right_answer(error, text):
        return struct.pack("<I", len(text)).ljust(20, b"\0") + struct.pack("<I", error) + text

    version = answer(0, struct.pack("<4H", 1, 0, 0, 0))
    clock = answer(0, struct.pack("<II", date, time))
    holiday_table = answer(0, bytes(16) + struct.pack("<I", len(holidays)) +
                           b"".join(struct.pack("<I", d) for d in holidays))
    static = b"".join(answer(0, static_answer(market, kind)) for kind in (5, 6) for market in ("SHHQ", "SZHQ"))
    full = version + clock + answer(0, texts("410502")) + answer(0, texts("410503")) + holiday_table + static

    def dated(function):
        # A page of the demo's rows and the page after it, then the two earlier 100-day windows.
        text = texts(function)
        return answer(0, text) + b"".join(answer(0, header(text)) for _ in range(3))

    refresh = (answer(0, texts("410502")) + answer(0, texts("410503")) + answer(0, texts("410512")) +
               dated("411513") + dated("411520") + answer(0, exec_answer()))
    granted = answer(0, right_answer(0, b"FUN=KCRM.15420505&TBL_OUT=khbh,cpdm;880001,300094;"))
    c.add("everythingAnswered", full + refresh + granted)

    # Static data the manager holds already (the head alone), and a right the server refuses.
    unchanged = b"".join(answer(0, static_answer(market, kind, False))
                         for kind in (5, 6) for market in ("SHHQ", "SZHQ"))
    c.add("staticUnchangedRightRefused", full[:-len(static)] + unchanged + refresh +
          answer(0, right_answer(1, gbk("客户未开通条件单权限"))))

    # A full holdings page asks for the next one from its last row's cursor (sent after the
    # holidays' request, so answered after it); the opening information is the previous trading
    # day's, so a previous close is the holding's last price; the execution records come in two
    # answers.
    holdings = texts("410503")
    yesterday = b"".join(answer(0, static_answer(market, kind, day=date - 1))
                         for kind in (5, 6) for market in ("SHHQ", "SZHQ"))
    rows = holdings[len(header(holdings)):].split(b";")[:-1]
    page = header(holdings) + b"".join(rows[i % len(rows)].rsplit(b",", 1)[0] + b",p%d;" % i for i in range(100))
    c.add("holdingsPagesExecInTwo",
          full[:len(version + clock + answer(0, texts("410502")))] + answer(0, page) + holiday_table +
          answer(0, holdings) + yesterday + answer(0, texts("410502")) + answer(0, texts("410503")) +
          answer(0, texts("410512")) + dated("411513") + dated("411520") + answer(0, exec_answer(False)) +
          answer(0, exec_answer()) + granted)

    # The demo's error answer, rejections and a time-out in place of the answers, and answers too
    # short to read (the holdings cut inside a row, which ends the holdings as a foreign answer).
    error = bytes(8) + gbk(demo_text("errors/410999.txt", date).replace("\n", " ")) + b"\0"
    rejection = struct.pack("<i", -7).ljust(20, b"\0") + gbk("条件单服务器拒绝") + b"\0"
    cut_static = b"".join(answer(0, static_answer(m, k)[:50]) for k in (5, 6) for m in ("SHHQ", "SZHQ"))
    c.add("failures", answer(1, error) + answer(2, rejection) + answer(3, b"") + answer(0, texts("410503")[:300]) +
          answer(0, bytes(19)) + cut_static + answer(1, error) + answer(2, rejection))
    bad_clock = answer(0, struct.pack("<II", 20261399, 250000))
    c.add("badClockShortExec", version + bad_clock + full[len(version + clock):] +
          refresh[:-len(answer(0, exec_answer()))] + answer(0, exec_answer()[:100]) + answer(3, b""))


# The functions each business plug-in's windows ask, their own and those of the shared order-view
# request part (Common/ReqData) the on-exchange views run on.
SHARED_ORDER_VIEW_FUNCTIONS = ["410203", "410205", "410214", "410409", "410410", "410411", "410453", "410462",
                               "410502", "410503", "410504", "410611", "410614", "411017", "411022", "411023",
                               "411091"]
PLUGIN_WINDOWS = {
    # target: (registered windows, functions asked)
    "fund_answers": (39, ["410231", "410320", "410321", "410510", "410512", "410801", "410803", "410804", "410805",
                          "410806", "410809", "410810", "410812", "410813", "410815", "410847", "410848", "410849",
                          "410862", "410863", "410886", "410887", "410888", "410889", "410890", "410895", "410898",
                          "410899", "411015", "411018", "411511", "411513", "411808", "411811", "417416", "99000120"]
                     + SHARED_ORDER_VIEW_FUNCTIONS),
    "new_issue_answers": (10, ["410203", "410232", "410411", "410502", "410610", "410611", "410663", "411518",
                               "411547", "411548", "411549", "411560"]),
    "bond_answers": (10, ["410203", "410410", "410411", "410462", "410502", "410503", "410504", "410545",
                          "410574", "411549"]),
    "bank_answers": (3, ["410211", "410601", "410605", "410606", "410608"]),
}
# A piece of a window's script holds at most this much of an answer: the demo's longest lists are
# cut at a row, so that the seeds stay quick to run.
WINDOW_ANSWER_BYTES = 2000


WINDOW_CODES = ["600000", "000001", "510300", "160105", "019547", "113050", "204001", "732001"]


def demo_answers(functions):
    """The demo peer's answers of the functions: the plain answers, and the keyed ones as (key,
    text) pairs, all in the code page."""
    plain, keyed = [], []
    folder = os.path.join(ROOT, "tests/peers/TradingServer/fixtures/demo/answers")
    for name in sorted(os.listdir(folder)):
        function = re.split(r"[@.]", name)[0]
        if function not in functions:
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            text = gbk(f.read().strip())
        if len(text) > WINDOW_ANSWER_BYTES:
            text = text[:text.rfind(b";", 0, WINDOW_ANSWER_BYTES) + 1]
        if "@" in name:
            keyed.append((name.split("@", 1)[1].rsplit(".", 1)[0], text))
        else:
            plain.append(text)
    return plain, keyed


def window_piece(how, data):
    return bytes([how]) + chunk(data)


def plugin_windows(target):
    """Per window of the plug-in: its requests answered with the demo's answers (each window takes
    those of its functions, in the order it asks); every fourth window refreshed and answered with
    the keyed answers first; and the demo's error answer."""
    c = Corpus(target)
    rows, functions = PLUGIN_WINDOWS[target]
    plain, keyed = demo_answers(functions)
    with open(os.path.join(ROOT, "tests/peers/TradingServer/fixtures/demo/errors/410999.txt"), encoding="utf-8") as f:
        error = gbk(f.read().strip())
    for row in range(rows):
        # The order windows ask once a code is typed: each window gets one of the demo's codes,
        # and the answers about that code.
        code = WINDOW_CODES[row % 8]
        about = [text for key, text in keyed if key == code]
        c.add("window%d" % row, bytes([row, 2 | ((row % 8) << 4)]) +
              b"".join(window_piece(0, text) for text in about + plain))
        if row % 4 == 0:
            c.add("window%dKeyed" % row,
                  bytes([row, 1]) + b"".join(window_piece(0, text) for _, text in keyed[:32]) +
                  b"".join(window_piece(0, text) for text in plain[:32]))
        c.add("window%dRefused" % row, bytes([row, 0]) + window_piece(1, bytes(4) + error) + window_piece(2, b""))
    if target == "fund_answers":
        # What a submit compares: the risk profile against the fund information.
        profile = [text for text in plain if text.startswith(b"FUN=411015&")]
        funds = [text for text in plain if text.startswith(b"FUN=410810&")]
        for row in range(0, rows, 4):
            c.add("submitReaders%d" % row,
                  bytes([row, 4]) + b"".join(window_piece(0, text) for text in profile + funds))


def document_service_answer(error, text):
    data = bytearray(24)
    struct.pack_into("<I", data, 0, len(text))
    struct.pack_into("<I", data, 20, error)
    return bytes(data) + text


def fund_document_answer():
    c = Corpus("fund_document_answer")
    answers = []
    for path in sorted(glob.glob(os.path.join(ROOT, "tests/Business/Pentrix/**/*.cpp"), recursive=True)):
        for literal in c_literals(path, r"ANS_COMM_DATA"):
            if b"ANS_COMM_DATA" in literal and literal not in answers:
                answers.append(literal)
    # The trading server's document service as the demo peer answers it.
    services = [(0, b"FUN=ZEZO.S710069&TBL_OUT=ATT_CON;demo/summary-960001.html;", 1),
                (0, b"FUN=ZEZO.710028&TBL_OUT=ATT_CON,VERSION;demo/book-960001.html,2.0;", 3),
                (0, b"FUN=ZEZO.710013&TBL_OUT=RISK_SHOW_FIRST; 1 ;", 2),
                (5, gbk("文档服务暂不可用"), 1),
                (100, gbk("没有查询结果"), 3)]
    for i, (error, text, kind) in enumerate(services):
        json = answers[i % len(answers)] if answers else b"{}"
        switches = 1 | ((kind - 1) << 1) | (8 if i % 2 else 0)
        c.add("service%d" % i, bytes([switches]) + chunk(json) + chunk(document_service_answer(error, text)))
    # The answer's shapes: an address as a text or a number, one outside the safe form, a version
    # of either kind, a record missing, an answer that is no JSON.
    answers += [b'{"data":[{"ANS_COMM_DATA":[[{"ATT_CON":2024,"VERSION":"3"}]]}]}',
                b'{"data":[{"ANS_COMM_DATA":[[{"ATT_CON":"../../etc/x.pdf","VERSION":1.5}]]}]}',
                b'{"data":[{"ANS_COMM_DATA":[[]]}]}', b'{"data":[]}', b'<html>502</html>']
    for i, json in enumerate(answers):
        c.add("json%d" % i, b"\x00" + chunk(json) + chunk(b""))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cipher", default=os.path.join(ROOT, "build/bin/settings-cipher"))
    parser.add_argument("targets", nargs="*", help="the targets whose seeds are written (all when none)")
    args = parser.parse_args()
    cipher = args.cipher if os.path.exists(args.cipher) else None
    writers = {"answer_table": answer_table, "profile_file": profile_file,
               "settings_file": lambda: settings_file(cipher), "channel_receive": channel_receive,
               "ntlm_challenge": ntlm_challenge, "proxy_reply": proxy_reply, "local_message": local_message,
               "zelt_link": zelt_link, "zelt_announcement": zelt_announcement,
               "copy_data_command": copy_data_command, "policy_trace_answer": policy_trace_answer,
               "ping_answer": ping_answer, "code_table": code_table, "secret_store": secret_store,
               "policy_group_file": policy_group_file, "order_settings_file": order_settings_file,
               "policy_options": policy_options, "policy_answers": policy_answers,
               "policy_data_answers": policy_data_answers, "client_transfer": client_transfer,
               "import_packets": import_packets, "fund_document_answer": fund_document_answer,
               "stock_order_files": stock_order_files, "risk_tip_settings": risk_tip_settings,
               "registry_store": registry_store}
    for target in PLUGIN_WINDOWS:
        writers[target] = lambda target=target: plugin_windows(target)
    unknown = [target for target in args.targets if target not in writers]
    if unknown:
        parser.error("no seed writer for %s (targets: %s)" % (", ".join(unknown), " ".join(sorted(writers))))
    for target in args.targets or writers:
        writers[target]()


if __name__ == "__main__":
    main()
