"""pytest fixtures for the fake broker (enable with `pytest_plugins`).

- `cert_fixtures` (session): {name: CertFixture} of fixtures.make_fixtures.
- `broker_ca` (session): one trustme CA shared by the brokers of a session.
- `fake_broker`: a started FakeBroker with the default scenario, trusting the
  certificates of `cert_fixtures`; SSL_CERT_FILE points at its CA for the test.
- `make_broker`: a factory, make_broker(scenario=..., **kw), for further brokers
  (started; stopped after the test).
"""
import pytest
import trustme

from . import fixtures, scenarios
from .server import FakeBroker


@pytest.fixture(scope="session")
def cert_fixtures(tmp_path_factory):
    return fixtures.make_fixtures(tmp_path_factory.mktemp("certs"))


@pytest.fixture(scope="session")
def broker_ca():
    return trustme.CA()


@pytest.fixture
def make_broker(tmp_path_factory, broker_ca, cert_fixtures):
    started = []

    def make(scenario="default", trust_fixtures=True, **kw):
        if isinstance(scenario, str):
            scenario = scenarios.make(scenario)
        broker = FakeBroker(workdir=tmp_path_factory.mktemp("broker"), scenario=scenario,
                            ca=broker_ca, **kw)
        broker.start()
        started.append(broker)
        if trust_fixtures:
            for fx in cert_fixtures.values():
                if fx.key is not None:
                    broker.trust_certificate(fx.certificate)
        return broker

    yield make
    for broker in started:
        broker.stop()


@pytest.fixture
def fake_broker(make_broker, monkeypatch):
    broker = make_broker()
    monkeypatch.setenv("SSL_CERT_FILE", str(broker.ca_path))
    return broker
