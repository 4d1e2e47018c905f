"""Named scenarios: a scenario answers the requests that no script answers.

"default": a login that succeeds with one stock and one futures/options account; the
futures/options product lists name a few products; every order is accepted, and a new
order is reported by an order push and filled at once by a fill push; order-result and
fill queries list the orders and fills made so far.
"bare": no scenario (every request gets a passing status-only reply).
"""
import itertools
import math

from . import frames
from .server import Reply
from .signature import verify_text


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


class DefaultScenario:
    """Login, accounts and accepted orders. The attributes can be changed by a test."""

    def __init__(self, personal_id=None, fill=True):
        self.personal_id = personal_id  # None: any personal id logs in
        self.fill = fill  # new orders are filled at once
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
        self.orders = {}  # seq no -> order record as last reported
        self.fills = []  # fill records, in the order they were made

    # ---- dispatch ---------------------------------------------------------------------
    def handle(self, frame, broker):
        handler = {"AthMFAAUTHN": self.login, "SetXBFTXOrd": self.order,
                   "GetNFOMacomExt": self.product_list, "GetXBFTXOrd": self.order_results,
                   "GetXBFTXFIL": self.fill_history}.get(frame.oprn)
        return handler(frame, broker) if handler else None

    # ---- login ------------------------------------------------------------------------
    def personal_info(self, ptid):
        return {"ptid": ptid, "auec": None, "auea": None, "lmor": "https://127.0.0.1//127.0.0.1",
                "ausq": 1}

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
        return Reply(body=frames.ok_body(
            oprn, count=len(self.accounts), XPSAUTHN=self.personal_info(ptid),
            XPPPARTYS={"XPPPARTYS": self.accounts}))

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
        p = frame.payload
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
        return Reply(body=frames.ok_body(frame.oprn, count=1, XBFTXORD=record), pushes=pushes)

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
        seq = str(p.get("txse"))
        base = self.orders.get(seq)
        if base is None:
            return Reply(body=frames.failed_body(frame.oprn, f"order {seq} not found"))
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
        push = frames.notify_frame("XBFTXORD", record, account=str(p.get("sett", "")))
        return Reply(body=frames.ok_body(frame.oprn, count=1, XBFTXORD=record), pushes=[push])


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


def record_is_stock(payload):
    return str(payload.get("domn", "1")) == "1"


SCENARIOS = {"default": DefaultScenario, "bare": lambda: None}


def make(name):
    if name not in SCENARIOS:
        raise ValueError(f"unknown scenario {name!r}; known: {sorted(SCENARIOS)}")
    return SCENARIOS[name]()
