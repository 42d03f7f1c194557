#!/usr/bin/env python3
"""Writes the sample information packet of the Tanveron BBS network.

The four files (HISTORY.TVR, NETRULES.TVR, HUB&NODE.TVR, CONFLIST.TVR) are what
a SysOp receives with the application generator: CP437 text, CR LF line ends,
lines of at most 79 bytes (colour tags included, since the pager cuts the raw
line), a few colour tags for headings. Everything here is fiction.

Usage: scripts/make_packet.py [output folder]   (default: examples/packet)
"""

import pathlib
import sys
import textwrap

MAX_LINE = 79
WRAP = 76

# Single-line box characters, as Unicode; written out in code page 437.
H, V = "\u2500", "\u2502"
TL, TR, BL, BR = "\u250c", "\u2510", "\u2514", "\u2518"
TD, TU, VR, VL, X = "\u252c", "\u2534", "\u251c", "\u2524", "\u253c"
DH = "\u2550"  # double horizontal, for title rules


def heading(text, colour="yellow"):
    return [f"<{colour}>{text}<normal>"]


def rule(width=WRAP, char=H):
    return [char * width]


def para(text, indent=""):
    return textwrap.wrap(" ".join(text.split()), WRAP, initial_indent=indent,
                         subsequent_indent=indent) + [""]


def centred(text, colour=None):
    line = text.center(WRAP).rstrip()
    if colour:
        pad = len(line) - len(line.lstrip())
        line = " " * pad + f"<{colour}>{line.lstrip()}<normal>"
    return [line]


def title_block(title, subtitle):
    return (rule(WRAP, DH) + centred(title, "bright white") + centred(subtitle)
            + rule(WRAP, DH) + [""])


# ---- HISTORY.TVR -----------------------------------------------------------

def history():
    lines = title_block("THE TANVERON BBS NETWORK",
                        "A short history, as told by the admin staff")
    lines += heading("1. A modem, a barn and a bad winter")
    lines += para("""The Tanveron BBS network began in the winter of 1989 in a
        converted hay barn outside Lanternfield, where RB Tolvane ran a single
        line board on a secondhand XT with a 2400 baud modem. The board was
        called Lanternfield Exchange, and for its first year it carried little
        more than a swap list for farm machinery and a weekly weather report.""")
    lines += para("""That winter the county road was closed for eleven days. The
        callers who could still reach the board by telephone began passing
        messages for neighbours who could not, and Tolvane started collecting
        the mail of three other local boards every night so that nobody had to
        dial long distance. That nightly run is the seed of everything that
        followed.""")
    lines += heading("2. The name")
    lines += para("""Tanveron is the old name of the river valley that the first
        four boards shared. When the boards agreed on a common message format
        in the spring of 1990, they needed a name for the arrangement, and the
        valley was the one thing they all had in common. The name stuck long
        after the network outgrew the valley.""")
    lines += heading("3. Growing up")
    lines += para("""By 1991 the network counted a dozen nodes. Mail moved
        as QWK packets between each node and its hub, and between the hubs
        every night after the long distance rates dropped. Lanternfield stayed
        the first hub, and soon Saltmarsh, Copperbrook and Northgate Ridge
        followed, each run by a SysOp who volunteered the telephone bill.""")
    lines += para("""Growth brought its troubles. Twice in 1992 a single node
        flooded the conferences with duplicate messages, and once a hub went
        silent for a month when its SysOp moved house without telling anyone.
        Out of those lessons came the first written rules of membership and
        the application form that this program now fills in for you.""")
    lines += heading("4. The admin staff")
    lines += para("""The network is run by a small admin staff, elected by the
        hub SysOps every second year:""")
    staff = [
        ("Network Coordinator", "RB Tolvane", "Lanternfield Exchange"),
        ("Assistant Coordinator", "Maren Oakhurst", "The Salt Cellar"),
        ("Conference Manager", "Iris Penhallow", "Copperbrook Commons"),
        ("Membership Secretary", "Dov Kessling", "Ridgeline Data"),
        ("Software Coordinator", "Tamsin Yarrow", "Wexley Falls Online"),
    ]
    for role, name, board in staff:
        lines.append(f"   {role:<24}{name:<18}{board}")
    lines.append("")
    lines += para("""The Membership Secretary receives every application, checks
        it against the rules, and passes it to the hub that will carry the new
        node. Questions about an application go to the Membership Secretary
        first, not to the hubs.""")
    lines += heading("5. The network today")
    lines += para("""Today the Tanveron network links twenty-two boards
        through five hubs. It carries some twenty conferences, from the SysOp
        support conference to programming, amateur radio, genealogy and the
        ever popular trading post. A new node can expect its first packet
        within a week of its application being accepted.""")
    lines += para("""The spirit of the network has not changed since the barn:
        we carry each other's mail because it is the neighbourly thing to do.
        Every SysOp pays for their own calls, keeps their own board running,
        and treats the callers of other boards as guests.""")
    lines += heading("6. Joining")
    lines += para("""To join, read the network rules, the node listing and the
        conference listing in the information packet, fill in both halves of
        the application form, and save it. The program writes the file to send
        in; forward it to your nearest hub, or to the Membership Secretary on
        Ridgeline Data if no hub is local to you.""")
    lines += centred("Welcome to the valley.", "bright green")
    lines.append("")
    lines += centred("-- The Tanveron admin staff")
    return lines


# ---- NETRULES.TVR ----------------------------------------------------------

RULES = [
    ("Who may join", """Any bulletin board system that is open to the public,
        answers its telephone at least eight hours a day, and has a SysOp who
        reads the SysOp conference at least once a week may apply for
        membership."""),
    ("One application, one node", """Each board applies on its own form. A SysOp
        who runs two boards sends two applications. A node number belongs to
        the board, not to the SysOp, and is not passed on when a board
        closes."""),
    ("Your QWK packet id", """The packet id you give on the application form
        must be unique in the network, at most eight letters or digits long,
        and must stay the same for as long as you are a member. Your hub will
        tell you if it is already taken."""),
    ("Mail schedule", """Every node calls its hub, or is called by it, at least
        once every night between 01:00 and 05:00 local time. A node that misses
        seven nights in a row is marked down in the node listing until it
        calls again."""),
    ("Conferences", """A node must carry the SysOp conference and the network
        announcements conference. All other conferences are carried at the
        SysOp's choice; tell your hub which ones you want."""),
    ("Messages", """Messages in the network conferences are signed with the
        writer's real name or a handle the SysOp knows to belong to them.
        Stay on the topic of the conference, keep quotes short, and never
        post the same message in more than one conference."""),
    ("Conduct", """Personal attacks, commercial advertising outside the
        trading post, and material that is illegal where any node is located
        are not allowed. The moderator of a conference may remove messages
        and, after a warning, ask the hub to stop a user's messages."""),
    ("Privacy", """Private mail carried through the network is not read by
        hubs or by the admin staff, except where a message has to be traced
        to stop abuse of the network. Such a trace is reported in the SysOp
        conference."""),
    ("Costs", """Every SysOp pays for their own calls. Hubs may ask their nodes
        to share the cost of long distance calls between hubs; any such
        arrangement is agreed between the hub and its nodes."""),
    ("Leaving", """A SysOp who closes their board or leaves the network tells
        the hub and the Membership Secretary at least two weeks before, so the
        node listing can be brought up to date."""),
    ("Changes to these rules", """The rules are changed by a vote of the hub
        SysOps after a discussion of at least thirty days in the SysOp
        conference. Changes are announced in the network announcements
        conference and take effect with the next information packet."""),
]


def netrules():
    lines = title_block("TANVERON BBS NETWORK", "Rules of membership")
    lines += para("""Please read these rules before you apply. By sending in your
        application you agree to follow them for as long as your board is a
        member of the network.""")
    for number, (title, text) in enumerate(RULES, 1):
        lines += heading(f"Rule {number}. {title}")
        lines += para(text, indent="   ")
    lines += para("""Questions about the rules go to the Network Coordinator,
        RB Tolvane, on Lanternfield Exchange (node 100/0).""")
    return lines


# ---- HUB&NODE.TVR ----------------------------------------------------------

NODE_COLUMNS = [("Node", 7), ("BBS name", 23), ("Location", 17), ("SysOp", 16),
                ("QWK id", 10)]

HUBS = [
    ("Hub 100 - Lanternfield", "Hub SysOp: RB Tolvane", [
        ("100/0", "Lanternfield Exchange", "Lanternfield", "RB Tolvane", "LANTERN"),
        ("100/1", "Barnlight BBS", "Lanternfield", "Ada Merrow", "BARNLITE"),
        ("100/2", "The Grain Elevator", "Hollis Mill", "Pete Aldane", "GRAIN"),
        ("100/3", "Old Ford Crossing", "Tanver Ford", "Nell Carrow", "OLDFORD"),
        ("100/4", "Midnight Tractor", "Upper Hollis", "Gus Penwright", "TRACTOR"),
    ]),
    ("Hub 200 - Saltmarsh", "Hub SysOp: Maren Oakhurst", [
        ("200/0", "The Salt Cellar", "Saltmarsh", "Maren Oakhurst", "SALTCELL"),
        ("200/1", "Tidewater Online", "Saltmarsh", "Lew Danbury", "TIDEWATR"),
        ("200/2", "Heron Point", "Kessock Bay", "Ruth Alvey", "HERONPT"),
        ("200/3", "Lighthouse Keeper", "Grey Head", "Sam Orrin", "KEEPER"),
    ]),
    ("Hub 300 - Copperbrook", "Hub SysOp: Iris Penhallow", [
        ("300/0", "Copperbrook Commons", "Copperbrook", "Iris Penhallow", "COPPERBK"),
        ("300/1", "The Foundry", "Copperbrook", "Milo Vance", "FOUNDRY"),
        ("300/2", "Slag Heap BBS", "Ashby Vale", "Dee Hartigan", "SLAGHEAP"),
        ("300/3", "Canal Street", "Lower Brook", "Owen Pask", "CANALST"),
        ("300/4", "Patina Systems", "Copperbrook", "Jo Fairlie", "PATINA"),
    ]),
    ("Hub 400 - Northgate Ridge", "Hub SysOp: Dov Kessling", [
        ("400/0", "Ridgeline Data", "Northgate Ridge", "Dov Kessling", "RIDGELIN"),
        ("400/1", "Summit Station", "Northgate Ridge", "Bea Lowther", "SUMMIT"),
        ("400/2", "Pinecone Junction", "Fellside", "Hal Greave", "PINECONE"),
        ("400/3", "Snowline", "High Tarn", "Cass Redding", "SNOWLINE"),
    ]),
    ("Hub 500 - Wexley Falls", "Hub SysOp: Tamsin Yarrow", [
        ("500/0", "Wexley Falls Online", "Wexley Falls", "Tamsin Yarrow", "WEXLEY"),
        ("500/1", "The Mill Race", "Wexley Falls", "Ned Corbin", "MILLRACE"),
        ("500/2", "Spillway", "Under Wexley", "Fay Ostler", "SPILLWAY"),
        ("500/3", "Weir House", "Marrow Green", "Kit Sallow", "WEIRHOUS"),
    ]),
]


def table_rule(left, middle, right):
    return left + middle.join(H * width for _, width in NODE_COLUMNS) + right


def table_row(cells):
    for cell, (_, width) in zip(cells, NODE_COLUMNS):
        if len(cell) > width - 2:
            sys.exit(f"node table cell too wide: {cell}")
    return V + V.join(f" {cell:<{width - 1}}" for cell, (_, width) in zip(cells, NODE_COLUMNS)) + V


def node_table(nodes):
    lines = [table_rule(TL, TD, TR), table_row([name for name, _ in NODE_COLUMNS]),
             table_rule(VR, X, VL)]
    lines += [table_row(node) for node in nodes]
    lines.append(table_rule(BL, TU, BR))
    return lines


def hubnode():
    lines = title_block("TANVERON BBS NETWORK", "Hub and node listing")
    lines += para("""Every node belongs to one hub, which carries its mail every
        night. Node numbers are written hub/node; node 0 of each hub is the
        hub itself. Apply to the hub nearest to you; the Membership Secretary
        will find a hub for boards that have none nearby.""")
    for hub, sysop, nodes in HUBS:
        lines.append(f"<yellow>{hub}<normal>   {sysop}")
        lines += node_table(nodes)
        lines.append("")
    lines += para("""Nodes marked down for missing their calls are left out of
        this listing until they call again.""")
    return lines


# ---- CONFLIST.TVR ----------------------------------------------------------

CONFERENCES = [
    (1, "TVN_ANNOUNCE", "Network announcements (read only)", "required"),
    (2, "TVN_SYSOP", "SysOp support and network business", "required"),
    (3, "TVN_GENERAL", "General chatter for everyone", ""),
    (4, "TVN_TRADING", "Trading post: buy, sell, swap", ""),
    (5, "TVN_WEATHER", "Valley weather and road reports", ""),
    (10, "TVN_PROGRAM", "Programming in any language", ""),
    (11, "TVN_PASCAL", "Turbo Pascal and friends", ""),
    (12, "TVN_CLANG", "C and assembly language", ""),
    (13, "TVN_BBSSOFT", "BBS software, doors and utilities", ""),
    (14, "TVN_MODEMS", "Modems, lines and telephone troubles", ""),
    (20, "TVN_HAMRADIO", "Amateur radio and packet", ""),
    (21, "TVN_GENEALOGY", "Family history and records", ""),
    (22, "TVN_GARDEN", "Gardens, orchards and allotments", ""),
    (23, "TVN_COOKING", "Recipes and kitchen talk", ""),
    (24, "TVN_BOOKS", "Books, authors and libraries", ""),
    (25, "TVN_MUSIC", "Music of every kind", ""),
    (26, "TVN_GAMES", "Computer and board games", ""),
    (27, "TVN_FARMING", "Farming and machinery", ""),
    (30, "TVN_DEBATE", "Current affairs and debate (moderated)", "adults"),
    (31, "TVN_HELP", "Help for callers new to BBSes", ""),
]

CONF_FORMAT = "{:>4}  {:<14} {:<38} {}"
CONF_HEADER = CONF_FORMAT.format("No.", "Conference", "Description", "Note")


def conflist():
    lines = title_block("TANVERON BBS NETWORK", "Conference listing")
    lines += para("""These are the conferences carried by the network. Every
        node carries the two required conferences; choose any of the others
        and tell your hub which ones your board wants. The conference number
        is the same on every node.""")
    lines.append(f"<bold>{CONF_HEADER}<normal>")
    lines.append(H * len(CONF_HEADER))
    for number, tag, description, note in CONFERENCES:
        lines.append(CONF_FORMAT.format(number, tag, description, note).rstrip())
    lines.append(H * len(CONF_HEADER))
    lines.append("")
    lines += para("""Conference moderators are named in the TVN_ANNOUNCE
        conference each month. TVN_DEBATE is open to adult callers only; a
        node that carries it must check the age of its callers.""")
    lines += para("""Proposals for new conferences go to the Conference Manager,
        Iris Penhallow, on Copperbrook Commons (node 300/0).""")
    return lines


# ---- writing ---------------------------------------------------------------

FILES = {
    "HISTORY.TVR": history,
    "NETRULES.TVR": netrules,
    "HUB&NODE.TVR": hubnode,
    "CONFLIST.TVR": conflist,
}


def encode(lines, name):
    while lines and lines[-1] == "":
        lines.pop()
    out = bytearray()
    for number, line in enumerate(lines, 1):
        data = line.encode("cp437")
        if len(data) > MAX_LINE:
            sys.exit(f"{name} line {number} is {len(data)} bytes: {line}")
        if "%" in line or "~" in line:
            sys.exit(f"{name} line {number} holds a character the pager expands: {line}")
        out += data + b"\r\n"
    return bytes(out)


def main():
    folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "examples/packet")
    folder.mkdir(parents=True, exist_ok=True)
    for name, make in FILES.items():
        data = encode(make(), name)
        (folder / name).write_bytes(data)
        count = data.count(b"\r\n")
        print(f"{name}: {count} lines")


if __name__ == "__main__":
    main()
