"""The default scenario's condition orders ("AtxXBFTXORD") and their queries
("GetXBFTXOrd" on interface "LTWQAMRIL").

A placement of any kind (condition, stop, day-trade, time-slice, trail) is accepted
with a new guid and remembered; the queries list what was placed, as condition-order
detail records, and a cancellation marks the order cancelled. The request's inner
text is read only for who placed it and what it names (account, symbol, side, price,
volume); everything else of it is left unread.
"""
import dataclasses
import datetime
import itertools
import json

from . import frames
from .server import Reply

# The member that carries the new guid, by placing call; the reply reader takes any.
_RESPONSE_KEYS = {"SubscribeDT": "SmartOrderDTResponse", "Subscribe2": "SmartOrder2Response",
                  "SubscribeAPI": "SmartOrderAPIResponse"}
# What an order is called in the listings, by the order kind number of its request.
_KIND_NAMES = {"1301": "條件單", "1303": "分時分量", "1305": "停損停利", "1308": "移動鎖利",
               "1309": "當沖條件單", "2301": "期權條件單", "2303": "期權分時分量",
               "2305": "期權移動鎖利"}
_TRAIL_KINDS = {"1308", "2305"}
ACCEPTED = "0"


@dataclasses.dataclass
class SmartOrder:
    guid: str
    batch_no: str
    webapi: str
    kind: str
    acno: str
    symbol: str
    buy_sell: str
    price: str
    volume: str
    start_date: str
    created: str
    condition: str
    status: str = "洗價中"

    @property
    def trail(self):
        return self.kind in _TRAIL_KINDS


def _inner(payload):
    """The inner request of a condition-order payload (a JSON text), or {}."""
    try:
        value = json.loads(payload.get("request") or "{}")
    except (TypeError, ValueError):
        return {}
    return value if isinstance(value, dict) else {}


def _find(value, key):
    """The first value under `key` anywhere in a JSON value (depth first), or None."""
    if isinstance(value, dict):
        if key in value:
            return value[key]
        children = value.values()
    elif isinstance(value, list):
        children = value
    else:
        return None
    for child in children:
        found = _find(child, key)
        if found is not None:
            return found
    return None


def _text(value):
    return "" if value is None else str(value)


def _price_text(hundredths):
    """A price the request carries in hundredths, as the listing shows it."""
    try:
        return f"{int(hundredths) / 100:g}"
    except (TypeError, ValueError):
        return _text(hundredths)


def _reply(code=ACCEPTED, advisory="成功"):
    return {"replyCode": code, "advisory": advisory}


class SmartOrders:
    """Condition orders: placement, cancellation, the listings. Mixed into the scenario."""

    def __init__(self):
        self.smart_orders = {}  # guid -> SmartOrder, in placing order
        self._smart_seq = itertools.count(1)

    # ---- placing and cancelling -------------------------------------------------------
    def condition_order(self, frame, broker):
        p = frame.payload
        webapi = str(p.get("webapi", ""))
        if webapi == "CancelSubScribe":
            return self._cancel_smart(frame)
        inner = _inner(p)
        n = next(self._smart_seq)
        now = datetime.datetime.now()
        volume = _find(inner, "stockNos")
        order = SmartOrder(
            guid=f"{now:%Y%m%d}-{n:06d}", batch_no=f"B{n:06d}", webapi=webapi,
            kind=_text(_find(inner, "orderKindNo")), acno=_text(_find(inner, "acno")),
            symbol=_text(_find(inner, "ticketID")), buy_sell=_text(_find(inner, "buySell")),
            price=_price_text(_find(inner, "price")), volume=_text(volume),
            start_date=_text(_find(inner, "stDate")) or f"{now:%Y/%m/%d}",
            created=f"{now:%H:%M:%S}", condition=_text(_find(inner, "sc1")))
        self.smart_orders[order.guid] = order
        key = _RESPONSE_KEYS.get(webapi, "SmartOrderResponse")
        return self._smart_reply(frame, {key: {"GUID": order.guid}, "reply": _reply()})

    def _cancel_smart(self, frame):
        guid = _inner(frame.payload).get("guid")
        order = self.smart_orders.get(guid)
        if order is None:
            return self._smart_reply(frame, {"reply": _reply("1", "查無此筆條件單")})
        order.status = "已刪除"
        return self._smart_reply(frame, {"reply": _reply(advisory="刪除成功")})

    @staticmethod
    def _smart_reply(frame, response):
        return Reply(body=frames.ok_body(frame.oprn, count=1, RESPONSE=response))

    # ---- the listings -----------------------------------------------------------------
    def condition_query(self, frame, broker):
        webapi = str(frame.payload.get("webapi", ""))
        inner = _inner(frame.payload)
        orders = list(self.smart_orders.values())
        if webapi in ("QByGuid", "QByGuidDT"):
            found = [o for o in orders if o.guid == inner.get("guid")]
        elif webapi == "QByBatchNo":
            found = [o for o in orders if o.batch_no == inner.get("batchNo")]
        else:  # QCTnn, QCHnn: condition orders; QMT01, QMH01: trail orders
            trail = webapi.startswith("QM")
            found = [o for o in orders if o.acno == inner.get("acno") and o.trail == trail]
        response = {"responses": [self._detail(o) for o in found], "reply": _reply()}
        return self._smart_reply(frame, response)

    @staticmethod
    def _detail(o):
        """A condition-order detail record, with the order itself as its one child."""
        side = {"B": "買", "S": "賣"}.get(o.buy_sell, o.buy_sell)
        shown = {"contentConvert": o.condition, "notifyConvert": "委託",
                 "buySellConvert": side, "productConvert": o.symbol, "priceConvert": o.price,
                 "stockNosConvert": o.volume, "matchNosConvert": "0", "stDate": o.start_date,
                 "statusCodeConvert": o.status}
        child = {"guid": o.guid + "-1", "acno": o.acno, **shown, "statusErrorConvert": ""}
        return {"guid": o.guid, "batchNo": o.batch_no, "sOrderLevel": "1",
                "statusTime": o.created, "orderkindNoName": _KIND_NAMES.get(o.kind, "條件單"),
                "parentGUID": None, "ticketID": o.symbol, "amount": o.volume,
                "childBatchNo": "", "acno": o.acno, **shown, "subscribeTime": o.created,
                "statusErrorConvert": None, "detailRecordsCount": "1",
                "detailRecords": [child], "parentChildRecordsCount": "0",
                "parentChildRecords": []}
