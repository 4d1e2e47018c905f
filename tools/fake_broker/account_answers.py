"""The default scenario's account queries: stock inventories, gains and losses,
settlements, maintenance, bank balance, margin quota and day-trade information;
futures/options equity, positions, close records and the estimated margin.

Each answers one record or more for the account the request names. The stock
inventories and unrealized gains follow the day's fills (a holding of "2330" from
yesterday, plus what was bought and sold today); the realized gains list yesterday's
sale and today's sells; the futures/options positions list today's filled orders, or
one open position when there are none. The other amounts are fixed and consistent.
"""
import datetime

from . import frames
from .server import Reply

# Yesterday's holding of the stock account, by symbol: (quantity, cost price).
HOLDINGS = {"2330": (1000, 560.0)}
STOCK_ORDER_TYPE = 0  # the order-type code of a cash order
MARGIN_ORDER_TYPE = 3


def _day(offset=0, fmt="%Y%m%d"):
    return (datetime.date.today() + datetime.timedelta(days=offset)).strftime(fmt)


def _int(value, default=0):
    try:
        return int(value)
    except (TypeError, ValueError, OverflowError):
        return default


def _number(value):
    """An account or branch text as the JSON number some records carry."""
    n = _int(value, None)
    return n if n is not None else value


def _ok(frame, **members):
    return Reply(body=frames.ok_body(frame.oprn, count=1, **members))


class AccountAnswers:
    """The account queries. Mixed into the scenario, whose `fills` and `orders` they
    read."""

    def _fills_of(self, p, domn):
        return [f for f in self.fills if f.get("sett") == p.get("sett") and f.get("domn") == domn]

    # ---- stock: inventories and gains ---------------------------------------------------
    def _stock_lines(self, p):
        """symbol -> {lastday, bought, bought_value, sold, sold_value, cost}."""
        lines = {s: {"lastday": q, "bought": 0, "bought_value": 0, "sold": 0, "sold_value": 0,
                     "cost": c} for s, (q, c) in HOLDINGS.items()}
        for f in self._fills_of(p, 1):
            line = lines.setdefault(str(f["symb"]), {"lastday": 0, "bought": 0,
                                                     "bought_value": 0, "sold": 0,
                                                     "sold_value": 0, "cost": f["fxpr"]})
            value = round(f["fxpr"] * f["agsh"])
            if f.get("losh") == 2:
                line["sold"] += f["agsh"]
                line["sold_value"] += value
            else:
                line["bought"] += f["agsh"]
                line["bought_value"] += value
        return lines

    def inventories(self, frame):
        p = frame.payload
        out = []
        for symbol, ln in self._stock_lines(p).items():
            today = ln["lastday"] + ln["bought"] - ln["sold"]
            regular = {"fsda": ln["lastday"], "fsdo": ln["bought"], "fsdr": ln["bought"],
                       "fsdm": ln["bought_value"], "fsdz": today, "fsca": today,
                       "fsco": ln["sold"], "fscr": ln["sold"], "fscm": ln["sold_value"]}
            odd = dict.fromkeys(["fsde", "fsdb", "fsdv", "fsdn", "fsdw", "fsce", "fscb", "fscv",
                                 "fscn"], 0)
            out.append({"date": _day(), "ptid": p.get("sett"), "comp": _number(p.get("comp")),
                        "symb": symbol, "fsno": STOCK_ORDER_TYPE, **regular, **odd})
        return _ok(frame, XBFTXACC={"XBBACCFSS": {"XBBACCFSS": out}})

    def unrealized(self, frame):
        p = frame.payload
        out = []
        for symbol, ln in self._stock_lines(p).items():
            today = ln["lastday"] + ln["bought"] - ln["sold"]
            if today <= 0:
                continue
            gain = round((ln["cost"] * 1.02 - ln["cost"]) * today)
            out.append({"date": _day(), "sett": p.get("sett"), "comp": _number(p.get("comp")),
                        "symb": symbol, "losh": 1, "astr": STOCK_ORDER_TYPE,
                        "aspr": ln["cost"], "asvs": today, "assh": ln["bought"] - ln["sold"],
                        "jodo30060": gain, "joco30060": 0})
        return _ok(frame, XBBASLDRS={"XBBASLDRS": [{"XBBASSETS": {"XBBASSETS": out}}]})

    def realized(self, frame):
        p = frame.payload
        common = {"comp": _number(p.get("comp")), "sett": p.get("sett")}
        lines = [{"date": _day(-1), **common, "symb": "2317", "losh": 2, "opsh": 1000,
                  "oppr": 150.0, "astr": STOCK_ORDER_TYPE,
                  "XBBOPAST": [{"jodo10060": 5000, "joco10060": 0}]}]
        for f in self._fills_of(p, 1):
            if f.get("losh") == 2:
                lines.append({"date": _day(), **common, "symb": f["symb"], "losh": 2,
                              "opsh": f["agsh"], "oppr": f["fxpr"], "astr": STOCK_ORDER_TYPE,
                              "XBBOPAST": [{"jodo10060": 0, "joco10060": 0}]})
        return _ok(frame, XBBOPACCS={"XBBOPACCS": [{"XBBOPRNSS": {"XBBOPRNSS": lines}}]})

    # ---- stock: balances and quotas ---------------------------------------------------------
    def settlement(self, frame):
        p = frame.payload
        value = {"setd": _day(2), "cror1": 580000, "crtx10": 826, "cror1000": 580826,
                 "crtx20": 0, "dbor1": 150000, "crmx10": 213, "dbor1000": 149337,
                 "crmx20": 450, "curr": "TWD"}
        days = [{"date": _day(), "XBBOPLDRS": {"XBBOPLDRS": [value]}}]
        return _ok(frame, XBBOPACCS={"ptid": p.get("sett"), "comp": _number(p.get("comp")),
                                     "XBBOPACCS": days})

    def bank_balance(self, frame):
        p = frame.payload
        row = {"comp": _number(p.get("comp")), "sett": p.get("sett"), "curr": "TWD",
               "dbor": 1_250_000, "dbpr": 1_180_000}
        return _ok(frame, XBBASLDRS={"XBBASLDRS": [{"XBBASLDRS": {"XBBASLDRS": [row]}}]})

    def maintenance(self, frame):
        p = frame.payload
        line = {"symb": "2330", "cixx": "M0001", "txtr": MARGIN_ORDER_TYPE, "txsh": 1000,
                "m2mp": 580.0, "txpr": 560.0, "dbpr": None, "dbba": 0.0, "crpr": 336000,
                "m2tp": 172.6, "dbtx": 0.0, "crif": 35.5, "dbif": None}
        record = {"scvd": _day(), "ptid": p.get("ptid"), "comp": _number(p.get("comp")),
                  "dbor": 580000, "cror": 0, "dbpr": 0, "dbba": 0, "crpr": 336000,
                  "scrn": 172.6, "XPXFSINSS": {"XPXFSINSS": [line]}}
        return _ok(frame, XPXFIAST=record)

    def stock_information(self, frame):
        """Margin quota (kind 3) and day-trade information (kind 1) of one symbol."""
        symbol = frame.payload.get("symb") or "2330"
        day_trade = {"ggno": 1, "symb": symbol, "ggdd": _day(), "ggso": 500_000,
                     "ggsr": 480_000, "gglo": 0, "gglr": 0, "ggif": 0}
        quota = {"ggno": 3, "symb": symbol, "ggdd": _day(), "ggso": 120_000, "ggsr": 98_000,
                 "gglo": 350_000, "gglr": 275_000, "gglx": 60, "ggsx": 90}
        gauges = {"XPIGAUGES": {"XPIGAUGES": [day_trade, quota]}}
        return _ok(frame, XBIFSINSS={"XBIFSINSS": [gauges]})

    # ---- futures/options ----------------------------------------------------------------------
    def _futopt_account(self, p):
        return {"comp": _number(p.get("comp")), "sett": _number(p.get("sett"))}

    def equity(self, frame):
        p = frame.payload
        amounts = dict.fromkeys([
            "dbor0", "cror0", "dbor1", "cror1", "dbor10", "cror10", "dbor14", "cror14", "dbor20",
            "cror20", "dbor60", "cror60", "dbor70", "cror70", "dbor90", "cror90", "dbor360",
            "cror360", "dbor500", "cror500", "dbpr500", "crpr500", "dbvl500", "crvl500",
            "dbif500", "crif500", "dbor900", "cror900", "dbor1000", "cror1000", "dbvl1006",
            "cror1006", "dbor1060", "cror1060", "dbor1070", "cror1070", "dbor60001",
            "cror60001"], 0.0)
        lots = sum(f["agsh"] for f in self._fills_of(p, 2))
        amounts.update(dbor0=2_000_000.0, dbor90=2_012_000.0, cror500=179_000.0,
                       crpr500=137_000.0, crvl500=128_000.0, dbor900=2_012_000.0,
                       dbor1000=1_833_000.0, cror10=60.0, cror20=40.0, dbor360=12_000.0,
                       cror60001=float(lots))
        record = {"date": _day(fmt="%Y/%m/%d"), **self._futopt_account(p), "curr": "NTD",
                  **amounts}
        return _ok(frame, CAFMAFUNS={"CAFMAFUNS": [record]})

    def _futopt_holdings(self, p):
        """(symbol, expiry, strike in tenths, call/put code, side, price, lots, order no) of
        today's filled futures/options orders; one open future when there are none."""
        out = []
        for f in self._fills_of(p, 2):
            order = self.orders.get(f["txse"], {})
            strike = order.get("stpr")
            out.append((f["symb"], _int(order.get("exdt"), _int(_day(fmt="%Y%m"))),
                        None if strike is None else round(float(strike) * 10),
                        order.get("capu"), f.get("losh") or 1, f["fxpr"], f["agsh"], f["comm"]))
        return out or [("FITX", _int(_day(fmt="%Y%m")), None, None, 1, 17500.0, 1, "F0001")]

    def single_positions(self, frame):
        p = frame.payload
        out = []
        for symbol, expiry, strike, call_put, side, price, lots, order_no in \
                self._futopt_holdings(p):
            out.append({"date": _day(fmt="%Y/%m/%d"), **self._futopt_account(p), "coli": 1,
                        "comm": order_no, "symb": symbol, "exdt": expiry, "stpr": strike,
                        "capu": call_put, "losh": side, "pric": price, "lots": lots,
                        "polt": lots, "ortr": 0, "curr500": "NTD", "jocd360": f"{price:.4f}",
                        "jodo360": 0.0, "joco360": 0.0, "jodo500": 0.0,
                        "joco500": 179_000.0 * lots, "jocr500": 137_000.0 * lots,
                        "jodr500": 0.0, "jocv500": 128_000.0 * lots, "jodv500": 0.0,
                        "jodo1060": None, "joco1060": None, "jocd1060": None, "jodo70": 0.0,
                        "joco70": 0.0})
        return _ok(frame, OBBPOSITS={"OBBPOSITS": out})

    def hybrid_positions(self, frame):
        p = frame.payload
        out = []
        for symbol, expiry, strike, call_put, side, price, lots, _ in self._futopt_holdings(p):
            out.append({"date": _day(), **self._futopt_account(p), "lino": 0, "coli": 1,
                        "symb": symbol, "exdt": expiry, "stpr": strike, "capu": call_put,
                        "losh": side, "pric": price, "lots": lots, "polt": lots, "ortr": 0,
                        "curr": "NTD", "joco": 179_000.0 * lots, "jocd360": f"{price:.4f}",
                        "jocr500": 137_000.0 * lots, "jodr500": 0.0,
                        "jocv500": 128_000.0 * lots, "jodv500": 0.0,
                        "joci500": 179_000.0 * lots, "jodi500": 0.0, "jodo1060": None,
                        "joco1060": None, "jodo1070": 0.0, "joco1070": 0.0, "jocd1060": None,
                        "jodo1360": 0.0, "joco1360": 0.0, "jodo70": 0.0, "joco70": 0.0})
        return _ok(frame, OBBPOSITS={"OBBPOSITS": out})

    def close_records(self, frame):
        p = frame.payload

        def cell(code, amount):  # code 10: the fee, 20: the tax
            return {"jono": code, "curr": "NTD", "acco": "A", "joco": amount, "jocr": 0.0,
                    "jocv": 0.0, "joci": 0.0, "jodo": 0.0, "jodr": 0.0, "jodv": 0.0,
                    "jodi": 0.0}
        record = {"date": p.get("date") or _day(-1), **self._futopt_account(p), "coli": 1,
                  "comm": "C0001", "ortr": 1, "mark": "TAIMEX", "symb": "FITX",
                  "exdt": _int(_day(fmt="%Y%m")), "stpr": None, "capu": None, "losh": 2,
                  "pric": 17520.0, "lots": 1,
                  "CAFJOURNS": {"CAFJOURNS": [cell(10, 60.0), cell(20, 70.0)]}}
        return _ok(frame, OBBINVOIS={"OBBINVOIS": [record]})

    def estimate_margin(self, frame):
        lots = max(_int(frame.payload.get("txsh"), 1), 1)
        return _ok(frame, XBFTXACC={"date": _day(), "curr": "NTD",
                                    "joco500": 179_000.0 * lots, "jodo500": 0.0})
