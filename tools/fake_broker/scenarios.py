"""Named scenarios: a scenario answers the requests that no script answers.

"default": a login (and a DMA login) that succeeds with one stock and one
futures/options account; the futures/options product lists name a few products; every
order is accepted, and a new order is reported by an order push and filled at once by a
fill push; order-result and fill queries list the orders and fills made so far; batches
are accepted entry by entry and listed; condition orders of every kind get a guid and
their queries list them (smart_orders.py); every account query answers one record or
more (account_answers.py); event recovery counts the day's reports; the market-data
token exchange gets an authorization text, which the market-data endpoint given as
`marketdata` (if any) is told to grant.
"bare": no scenario (every request gets a passing status-only reply).
"""
import itertools
import math
import re

from . import frames
from .account_answers import AccountAnswers
from .server import Reply
from .signature import verify_text
from .smart_orders import SmartOrders


def _int(value, default=None):
    try:
        return int(value)
    except (TypeError, ValueError, OverflowError):
        return default


def _float(value, default=None):
    """A finite float; an over-long number (inf) would break the arithmetic and the JSON."""
    try:
        number = float(value)
    except (TypeError, ValueError):
        return default
    return number if math.isfinite(number) else default


def _number(value):
    """A branch number as the JSON number the records carry."""
    n = _int(value)
    return n if n is not None else value


class DefaultScenario(AccountAnswers, SmartOrders):
    """Login, accounts, accepted orders and an answer to every query. The attributes can
    be changed by a test."""

    def __init__(self, personal_id=None, fill=True, marketdata=None):
        SmartOrders.__init__(self)
        self.personal_id = personal_id  # None: any personal id logs in
        self.fill = fill  # new orders are filled at once
        self.marketdata = marketdata  # a FakeMarketData that grants the exchanged texts
        self.accounts = [
            {"comp": 6460, "ptid": "9801234", "domn": 1, "mode": 0, "chmm_21": "127.0.0.1",
             "chmm_30": None, "chst_25": 0, "name": "王小明"},
            {"comp": 8880, "ptid": "8801234", "domn": 2, "mode": 0, "chmm_21": "127.0.0.1",
             "chmm_30": None, "chst_25": 0, "name": "王小明"},
        ]
        # Product lists ("GetNFOMacomExt") by market code: "1" futures, "31" night
        # futures, "2" options, "32" night options.
        futures = [{"txsy": "TXF", "symb": "FITX", "sptp": None, "orsy": None, "type": 1},
                   {"txsy": "MXF", "symb": "FIMTX", "sptp": None, "orsy": None, "type": 1}]
        options = [{"txsy": "TXO", "symb": "TXO", "sptp": 10, "orsy": "", "type": 2}]
        self.products = {"1": futures, "31": futures, "2": options, "32": options}
        self._seq = itertools.count(1)
        self._batch_seq = itertools.count(1)
        self._token_seq = itertools.count(1)
        self.orders = {}  # seq no -> order record as last reported
        self.fills = []  # fill records, in the order they were made
        self.batches = []  # (batch record, seq nos of its orders), in the order made

    # ---- dispatch ---------------------------------------------------------------------
    def handle(self, frame, broker):
        p = frame.payload or {}
        oxtp = str(p.get("_oxtp", ""))
        handlers = {
            "AthMFAAUTHN": self.login, "AthPWDAUTHN": self.dma_login,
            "Ath3rdAUTHN": self.token_exchange, "XCPRecover": self.recover,
            "SetXBFTXOrd": self.order, "BatXBFTXOrd": self.batch,
            "GetNFOMacomExt": self.product_list, "GetXBFTXFIL": self.fill_history,
            "GetXBFTXOrd": (self.condition_query
                            if (frame.header or {}).get("_intf") == "LTWQAMRIL"
                            else self.order_results),
            "AtxXBFTXORD": self.condition_order,
            "WktXBFTXAcc": lambda f, b: (self.estimate_margin(f) if oxtp == "600"
                                         else self.inventories(f)),
            "RepXBBASLDR": lambda f, b: (self.unrealized(f) if oxtp == "301"
                                         else self.bank_balance(f)),
            "RepXBBOPLDR": lambda f, b: (self.settlement(f) if oxtp == "300"
                                         else self.realized(f)),
            "MTMXPXFIAST": lambda f, b: self.maintenance(f),
            "RepXBIFSINS": lambda f, b: self.stock_information(f),
            "GetCAFMAFun": lambda f, b: self.equity(f),
            "GetOBBPosit": lambda f, b: (self.hybrid_positions(f)
                                         if str(p.get("qcategory")) == "800"
                                         else self.single_positions(f)),
            "GetOBBInvoi": lambda f, b: self.close_records(f),
        }
        handler = handlers.get(frame.oprn)
        return handler(frame, broker) if handler else None

    # ---- login ------------------------------------------------------------------------
    def personal_info(self, ptid):
        return {"ptid": ptid, "auec": None, "auea": None, "lmor": "https://127.0.0.1//127.0.0.1",
                "ausq": 1}

    def _accounts_reply(self, oprn, ptid):
        return Reply(body=frames.ok_body(
            oprn, count=len(self.accounts), XPSAUTHN=self.personal_info(ptid),
            XPPPARTYS={"XPPPARTYS": self.accounts}))

    def login(self, frame, broker):
        p = frame.payload
        ptid = p.get("ptid")
        oprn = frame.oprn
        if self.personal_id is not None and ptid != self.personal_id:
            return Reply(body=frames.failed_body(oprn, "personal id unknown"))
        if p.get("auca") != 100:  # first request: password
            return Reply(body=frames.ok_body(oprn, count=1,
                                             XPSAUTHN=self.personal_info(ptid)))
        # Second request: the personal id signed with the certificate whose serial is
        # "ause". A certificate the broker knows must verify; an unknown one is refused
        # once the broker knows any certificate.
        known = broker.certificates()
        cert = known.get(p.get("ause"))
        if known and (cert is None or p.get("auin") != ptid
                      or not verify_text(cert, str(p.get("auin")), str(p.get("auth")))):
            return Reply(body=frames.failed_body(oprn, "certificate signature check failed"))
        return self._accounts_reply(oprn, ptid)

    def dma_login(self, frame, broker):
        """Any password; the accounts are registered for the login address 127.0.0.1."""
        ptid = frame.payload.get("ptid")
        if self.personal_id is not None and ptid != self.personal_id:
            return Reply(body=frames.failed_body(frame.oprn, "personal id unknown"))
        return self._accounts_reply(frame.oprn, ptid)

    def token_exchange(self, frame, broker):
        auth = f"enc:fake-broker-{next(self._token_seq)}"
        if self.marketdata is not None:
            self.marketdata.grant(auth, "token-for-" + auth[4:])
        return Reply(body=frames.ok_body(frame.oprn, count=1,
                                         XPSAUTHN={"auth": auth, "ptid": None}))

    def recover(self, frame, broker):
        """For each account, how many order and fill reports were pushed today."""
        entries = []
        for a in self.accounts:
            orders = sum(1 for r in self.orders.values() if r.get("sett") == a["ptid"])
            fills = sum(1 for f in self.fills if f.get("sett") == a["ptid"])
            for subject, count in (("XBFTXORD", orders), ("XBFTXFIL", fills)):
                entries.append({"ptid": a["ptid"], "comp": a["comp"], "domn": a["domn"],
                                "mode": a["mode"], "subj": subject, "count": count})
        return Reply(body=frames.ok_body(frame.oprn, count=len(entries),
                                         RECs={"RECs": entries}))

    def product_list(self, frame, broker):
        products = self.products.get(str(frame.payload.get("lino")), [])
        return Reply(body=frames.ok_body(frame.oprn, count=len(products),
                                         NFOMACOMS={"NFOMACOMS": products}))

    # ---- orders -----------------------------------------------------------------------
    def order(self, frame, broker):
        p = frame.payload
        oxtp = str(p.get("_oxtp", ""))
        if oxtp in ("", "15", "20") and "txse" in p and ("ttra" in p or "ttpt" in p
                                                           or "ttva" in p):
            return self._change(frame, "20" if "ttva" in p else "15")
        if oxtp == "30":
            return self._change(frame, "30")
        return self._new(frame)

    def _new(self, frame):
        record, pushes = self._place(frame.payload)
        return Reply(body=frames.ok_body(frame.oprn, count=1, XBFTXORD=record), pushes=pushes)

    def _place(self, p):
        """Accepts a new order: its record, and the order (and fill) reports to push."""
        date, time = frames.now_texts()
        seq = f"{next(self._seq):05d}"
        price = _float(p.get("txpr"))
        qty = _int(p.get("txsh"), 0)
        record = {
            "_oxtp": 0, "domn": _int(p.get("domn"), 1), "date": date,
            "lino": _int(p.get("lino")), "sess": _int(p.get("sess"), 0), "txse": seq,
            "comp": _number(p.get("comp")), "sett": p.get("sett"), "comm": f"A{seq[1:]}",
            "asty": 1, "mark": None, "symb": p.get("symb"), "losh": _int(p.get("losh")),
            "txpt": _int(p.get("txpt")), "txpr": price, "txsh": qty,
            "txcn": _int(p.get("txcn")), "txst": 0, "ttst": 10, "txtr": _int(p.get("txtr")),
            "ttpt": _int(p.get("txpt")), "txvp": price,
            "txun": 1000 if record_is_stock(p) else 1, "txvs": qty, "txex": 0, "txem": 0, "ttov": qty, "ttor": price,
            "clor": p.get("clor"), "tttm": time, "txtm": time, "ttec": None, "txec": None,
        }
        if not record_is_stock(p):
            for key in ("exdt", "stpr", "seed", "sesp"):
                if key in p:
                    record[key] = _int(p[key], _float(p[key]))
            for key in ("capu", "secp", "sels"):
                if key in p:
                    record[key] = _int(p[key])
            if "sesy" in p:
                record["sesy"] = p["sesy"]
        self.orders[seq] = record
        pushes = [frames.notify_frame("XBFTXORD", record, account=str(p.get("sett", "")))]
        if self.fill and qty > 0:
            fill = self.fill_record(record)
            self.fills.append(fill)
            pushes.append(frames.notify_frame("XBFTXFIL", fill, account=str(p.get("sett", ""))))
            filled = dict(record, ttst=50, txex=qty, txem=round((price or 0) * qty))
            self.orders[seq] = filled
        return record, pushes

    def fill_record(self, order):
        date, time = frames.now_texts()
        price = order["txpr"] if order["txpr"] is not None else 100.0
        fill = {"date": order["date"], "comp": order["comp"], "sett": order["sett"],
                "comm": order["comm"], "symb": order["symb"], "losh": order["losh"],
                "txtr": order["txtr"], "txse": order["txse"], "fxse": "F" + order["txse"],
                "agpr": price, "agsh": order["txsh"], "fxpr": price, "fxtm": time,
                "clor": order["clor"], "domn": order["domn"]}
        return fill

    def _change(self, frame, oxtp):
        p = frame.payload
        record = self._apply_change(p, oxtp)
        if record is None:
            return Reply(body=frames.failed_body(frame.oprn, f"order {p.get('txse')} not found"))
        push = frames.notify_frame("XBFTXORD", record, account=str(p.get("sett", "")))
        return Reply(body=frames.ok_body(frame.oprn, count=1, XBFTXORD=record), pushes=[push])

    def _apply_change(self, p, oxtp):
        """Changes (oxtp "15" price, "20" quantity) or cancels ("30") the order that `p`
        names by "txse" (or by its order number "comm"): its new record, or None."""
        seq = self._known_order(p)
        if seq is None:
            return None
        base = self.orders[seq]
        _, time = frames.now_texts()
        record = dict(base, _oxtp=int(oxtp), tttm=time)
        if oxtp == "30":
            record.update(ttst=30, txvs=0)
        elif oxtp == "15":
            if "ttra" in p:
                record["txvp"] = _float(p["ttra"])
            if "ttpt" in p:
                record["ttpt"] = _int(p["ttpt"])
        else:
            record["txvs"] = _int(p.get("ttva"), record["txvs"])
        self.orders[seq] = record
        return record

    def _known_order(self, p):
        """The seq no of the order that `p` names by "txse" or by "comm", or None."""
        seq = str(p.get("txse"))
        if seq in self.orders:
            return seq
        return next((s for s, r in self.orders.items()
                     if p.get("comm") is not None and r.get("comm") == p.get("comm")), None)

    # ---- batches ----------------------------------------------------------------------
    def batch(self, frame, broker):
        """"10" places, "15" / "20" / "30" change or cancel, entry by entry (numbered
        keys); "120" lists the account's batches of the day, "100" the orders of one."""
        p = frame.payload
        oxtp = str(p.get("_oxtp", ""))
        account = {k: p.get(k) for k in ("comp", "sett", "domn")}
        if oxtp == "120":
            found = [dict(b) for b, _ in self.batches if b["sett"] == p.get("sett")]
            return self._records(frame, found)
        if oxtp == "100":
            found = [self.orders[s] for b, seqs in self.batches
                     if b["txse"] == p.get("txse") and b["sett"] == p.get("sett")
                     for s in seqs]
            return self._records(frame, found)
        entries = [dict(entry, **account) for entry in _numbered_entries(p)]
        unknown = [e for e in entries if oxtp != "10" and self._known_order(e) is None]
        if unknown:  # refused whole, as a single change of an unknown order is
            named = unknown[0].get("txse") or unknown[0].get("comm")
            return Reply(body=frames.failed_body(frame.oprn, f"order {named} not found"))
        records, pushes = [], []
        for entry in entries:
            if oxtp == "10":
                record, more = self._place(entry)
                pushes += more
            else:
                record = self._apply_change(entry, oxtp)
                pushes.append(frames.notify_frame("XBFTXORD", record,
                                                  account=str(p.get("sett", ""))))
            records.append(record)
        batch = {"_oxtp": _int(oxtp), "date": frames.now_texts()[0],
                 "comp": _number(p.get("comp")), "sett": p.get("sett"),
                 "txse": f"B{next(self._batch_seq):04d}"}
        self.batches.append((batch, [r["txse"] for r in records]))
        return self._records(frame, records, pushes)

    @staticmethod
    def _records(frame, records, pushes=()):
        return Reply(body=frames.ok_body(frame.oprn, count=len(records),
                                         XBFTXORDS={"XBFTXORDS": records}),
                     pushes=list(pushes))

    # ---- queries ----------------------------------------------------------------------
    def order_results(self, frame, broker):
        """Today's orders of the account; with "_verb" "1" each carries its history."""
        p = frame.payload
        records = [dict(r) for r in self.orders.values() if r.get("sett") == p.get("sett")]
        if str(p.get("_verb")) == "1":
            for r in records:
                r["XBFTXSTTS"] = {"XBFTXSTTS": [
                    {"tttp": r["_oxtp"], "tttm": r["tttm"], "ttov": r["ttov"], "ttva": r["txvs"],
                     "ttor": r["ttor"], "ttra": r["txvp"], "ttst": r["ttst"], "ttec": None}]}
        return Reply(body=frames.ok_body(frame.oprn, count=len(records),
                                         XBFTXORDS={"XBFTXORDS": records}))

    def fill_history(self, frame, broker):
        p = frame.payload
        fills = [f for f in self.fills if f.get("sett") == p.get("sett")]
        return Reply(body=frames.ok_body(frame.oprn, count=len(fills),
                                         XBFTXFILS={"XBFTXFILS": fills}))


_NUMBERED = re.compile(r"([A-Za-z_]+?)([0-9]+)$")


def _numbered_entries(payload):
    """The entries of a batch request, in entry order: {"symb": ..} from "symb1" ..."""
    entries = {}
    for key, value in payload.items():
        m = _NUMBERED.match(key)
        if m:
            entries.setdefault(int(m.group(2)), {})[m.group(1)] = value
    return [entries[i] for i in sorted(entries)]


def record_is_stock(payload):
    return str(payload.get("domn", "1")) == "1"


SCENARIOS = {"default": DefaultScenario, "bare": lambda: None}


def make(name):
    if name not in SCENARIOS:
        raise ValueError(f"unknown scenario {name!r}; known: {sorted(SCENARIOS)}")
    return SCENARIOS[name]()
